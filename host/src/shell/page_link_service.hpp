#pragma once
// The page's link to the shell itself: "shell:ready" and "shell:emit".

#include "shell/shell_service.hpp"

namespace ombrel::shell {

class PageLinkService final : public ShellService {
 public:
  explicit PageLinkService(ShellApplication& app) : app_(app) {}
  bool handle(WebWindow& sender, const PageMessage& message, MessageReply& reply) override;

 private:
  ShellApplication& app_;
};

}  // namespace ombrel::shell
