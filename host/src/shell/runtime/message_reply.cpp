/*
 * Holds one reference to the reply and one to its script context. A non-null reply_ means
 * unanswered: resolving, rejecting and abandoning each release it and set it to null, so the first
 * of them wins and later ones return at once.
 */
#include "shell/runtime/message_reply.hpp"

#include <string>
#include <utility>

#include "platform/glib_handles.hpp"

namespace ombrel::shell {

MessageReply::MessageReply(WebKitScriptMessageReply* reply, JSCContext* context)
    : reply_(webkit_script_message_reply_ref(reply)),
      context_(static_cast<JSCContext*>(g_object_ref(context))) {}

// The source is left with two nulls, so its destructor neither rejects nor releases what moved
// here.
MessageReply::MessageReply(MessageReply&& other) noexcept
    : reply_(std::exchange(other.reply_, nullptr)), context_(std::exchange(other.context_, nullptr)) {}

MessageReply::~MessageReply() {
  if (reply_ != nullptr) reject("no reply");
  if (context_ != nullptr) g_object_unref(context_);
}

void MessageReply::resolve_json(std::string_view json_text) {
  if (reply_ == nullptr) return;
  // Sent as text for the page to parse: WebKit's conversion of reply objects loses member order.
  const std::string text(json_text);
  platform::GObjectPtr<JSCValue> value(jsc_value_new_string(context_, text.c_str()));
  webkit_script_message_reply_return_value(reply_, value.get());
  webkit_script_message_reply_unref(std::exchange(reply_, nullptr));
}

void MessageReply::reject(std::string_view text) {
  if (reply_ == nullptr) return;
  // A string_view need not end in a null byte, which the C call relies on.
  const std::string message(text);
  webkit_script_message_reply_return_error_message(reply_, message.c_str());
  webkit_script_message_reply_unref(std::exchange(reply_, nullptr));
}

void MessageReply::abandon() {
  if (reply_ == nullptr) return;
  // With reply_ null, the destructor sends no rejection.
  webkit_script_message_reply_unref(std::exchange(reply_, nullptr));
}

}  // namespace ombrel::shell
