#pragma once
// One pending reply to a page's message; answers exactly once, and rejects with "no reply" when dropped
// unanswered. Main thread only.

#include <webkit2/webkit2.h>

#include <string>
#include <string_view>

namespace ombrel::shell {

class MessageReply {
 public:
  MessageReply(WebKitScriptMessageReply* reply, JSCContext* context);
  MessageReply(MessageReply&& other) noexcept;
  MessageReply& operator=(MessageReply&&) = delete;
  MessageReply(const MessageReply&) = delete;
  MessageReply& operator=(const MessageReply&) = delete;
  ~MessageReply();

  // `json_text` must be one JSON value; the page's promise resolves with it (parsed by the page).
  void resolve_json(std::string_view json_text);
  // The page's promise rejects with this text.
  void reject(std::string_view text);
  // Never answer (the page's promise stays pending): for a command that restarts the process.
  void abandon();

 private:
  WebKitScriptMessageReply* reply_;
  JSCContext* context_;
};

}  // namespace ombrel::shell
