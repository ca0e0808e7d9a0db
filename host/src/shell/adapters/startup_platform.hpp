/*
 * Implements the start-up port by joining the application's windows, the notch panel, the tray
 * item and two optional services. Small steps are forwarded inline, and those that need GTK or GDK
 * are defined out of line.
 */
#pragma once
// Start-up's view of the windowing system, over GDK.

#include "app/setup_app.hpp"
#include "shell/notch/notch_panel.hpp"
#include "shell/runtime/shell_application.hpp"
#include "shell/services/logind_power.hpp"
#include "shell/tray/status_item.hpp"
#include "update/update_checks.hpp"

namespace ombrel::shell {

class ShellStartupPlatform final : public StartupPlatform {
 public:
  // power and updates may be null, and then the matching start-up step does nothing. None of the
  // five objects is owned here, so each must outlive this one.
  ShellStartupPlatform(ShellApplication& app, NotchPanel& panel, StatusItem& status_item,
                       LogindPower* power = nullptr, UpdateTasks* updates = nullptr)
      : app_(app), panel_(panel), status_item_(status_item), power_(power), updates_(updates) {}

  void set_accessory_policy() override;
  bool has_window(std::string_view label) override;
  std::optional<MonitorInfo> primary_monitor() override;
  bool move_window(std::string_view label, int x, int y) override;
  bool set_ignore_pointer(std::string_view label, bool ignore) override;
  void setup_notch_panel(std::string_view label) override;
  bool start_hover_watcher(std::string_view label, const std::shared_ptr<Zone>& zone) override;
  Result<void> create_status_item() override { return status_item_.create(); }
  // Hands out the same object that create_status_item sets up; it is never null, even before that
  // call or after it failed.
  TrayMenuPort* status_item() override { return &status_item_; }
  void observe_power_events() override {
    if (power_ != nullptr) power_->observe();
  }
  void spawn_update_checks() override {
    if (updates_ != nullptr) updates_->spawn_update_checks();
  }
  std::optional<std::filesystem::path> app_config_dir() override;
  std::optional<std::filesystem::path> user_config_dir() override;

 private:
  ShellApplication& app_;
  NotchPanel& panel_;
  StatusItem& status_item_;
  // Null when the program runs without this service, so check before use; the same holds for
  // updates_.
  LogindPower* power_;
  UpdateTasks* updates_;
};

}  // namespace ombrel::shell
