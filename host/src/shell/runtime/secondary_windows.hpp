#pragma once
// The settings and statistics windows: made on request, brought to the front when asked for again.

#include "commands/window_commands.hpp"
#include "shell/runtime/shell_application.hpp"

namespace ombrel::shell {

class SecondaryWindows final : public SecondaryWindowPort {
 public:
  explicit SecondaryWindows(ShellApplication& app) : app_(app) {}

  void open_secondary(const SecondaryWindowConfig& window) override;
  void start_window_drag(std::string_view label) override;

 private:
  ShellApplication& app_;
};

}  // namespace ombrel::shell
