#pragma once
// A service of the shell that pages call directly, by names beginning "shell:<service>.".

#include "shell/message_reply.hpp"
#include "shell/shell_application.hpp"
#include "shell/web_window.hpp"

namespace ombrel::shell {

class ShellService {
 public:
  virtual ~ShellService() = default;
  // Answers `message` and returns true, or returns false when the name is not this service's.
  virtual bool handle(WebWindow& sender, const PageMessage& message, MessageReply& reply) = 0;
};

}  // namespace ombrel::shell
