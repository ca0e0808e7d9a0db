/*
 * Declares the start-up port that finds and adjusts windows by label, reports the primary monitor
 * and supplies the configuration folders, working through the shell application it is given.
 */
#pragma once
// Start-up's view of the windowing system, over GDK.

#include "app/setup_app.hpp"
#include "shell/shell_application.hpp"

namespace ombrel::shell {

class ShellStartupPlatform final : public StartupPlatform {
 public:
  explicit ShellStartupPlatform(ShellApplication& app) : app_(app) {}

  void set_accessory_policy() override;
  bool has_window(std::string_view label) override;
  std::optional<MonitorInfo> primary_monitor() override;
  bool move_window(std::string_view label, int x, int y) override;
  bool set_ignore_pointer(std::string_view label, bool ignore) override;
  std::optional<std::filesystem::path> app_config_dir() override;
  std::optional<std::filesystem::path> user_config_dir() override;

 private:
  // Held by reference, so the application must outlive this object.
  ShellApplication& app_;
};

}  // namespace ombrel::shell
