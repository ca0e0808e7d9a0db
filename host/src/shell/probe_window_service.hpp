#pragma once
// A second view of the interface for end-to-end tests: "shell:automation.open_probe" opens the
// window "probe" showing the page as the settings window would. Registered only when the
// program runs with --automation.

#include "shell/shell_service.hpp"

namespace ombrel::shell {

class ProbeWindowService final : public ShellService {
 public:
  explicit ProbeWindowService(ShellApplication& app) : app_(app) {}
  bool handle(WebWindow& sender, const PageMessage& message, MessageReply& reply) override;

 private:
  ShellApplication& app_;
};

}  // namespace ombrel::shell
