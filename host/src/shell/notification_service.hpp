#pragma once
// System notifications for pages: "shell:notification.*".

#include "shell/shell_service.hpp"

namespace ombrel::shell {

class NotificationService final : public ShellService {
 public:
  bool handle(WebWindow& sender, const PageMessage& message, MessageReply& reply) override;
};

}  // namespace ombrel::shell
