#pragma once
// A second view of the interface for end-to-end tests: the window "probe" shows the page as the settings
// window would. Built only when the program runs with --automation.

#include "commands/automation_commands.hpp"
#include "shell/runtime/shell_application.hpp"

namespace ombrel::shell {

class AutomationService final : public AutomationPort {
 public:
  explicit AutomationService(ShellApplication& app) : app_(app) {}
  void open_probe() override;

 private:
  ShellApplication& app_;
};

}  // namespace ombrel::shell
