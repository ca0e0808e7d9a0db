/*
 * Gathers the application, notch panel, status item, power events and update checks behind the one
 * StartupPort interface, mostly by forwarding. Collaborators passed by reference or pointer are
 * borrowed and must outlive this object; the hover thread is the one it creates and owns. Power
 * and updates may be null, and then their calls do nothing.
 */
#pragma once
// Start-up's view of the windowing system, over GDK.

#include "app/setup_app.hpp"
#include "shell/desktop/logind_power.hpp"
#include "shell/notch/hover_thread.hpp"
#include "shell/notch/notch_panel.hpp"
#include "shell/runtime/shell_application.hpp"
#include "shell/tray/status_item.hpp"
#include "update/update_checks.hpp"

namespace ombrel::shell {

class ShellStartupPort final : public StartupPort {
 public:
  ShellStartupPort(ShellApplication& app, NotchPanel& panel, StatusItem& status_item, LogindPower* power,
                   UpdateTasks* updates, HoverPacing hover_pacing, std::function<void()> pointer_arriving)
      : app_(app),
        panel_(panel),
        status_item_(status_item),
        power_(power),
        updates_(updates),
        hover_pacing_(hover_pacing),
        pointer_arriving_(std::move(pointer_arriving)) {}

  bool has_window(std::string_view label) override;
  std::optional<MonitorInfo> primary_monitor() override;
  bool move_window(std::string_view label, int x, int y) override;
  bool set_ignore_pointer(std::string_view label, bool ignore) override;
  void setup_notch_panel(std::string_view label) override;
  bool start_hover_watcher(std::string_view label, const std::shared_ptr<Zone>& zone) override;
  Result<void> create_status_item() override { return status_item_.create(); }
  // Borrowed and never null, even if create() has not run or has failed. StatusItem ignores menus
  // and titles while it has no indicator, so the pointer can be used either way.
  TrayMenuPort* status_item() override { return &status_item_; }
  void observe_power_events() override {
    // The null check sits here so that start-up can ask unconditionally, whether or not there is a
    // power source.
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
  LogindPower* power_;
  UpdateTasks* updates_;
  // The pacing and the callback below wait here from construction until start_hover_watcher()
  // passes them to the thread; nothing else in this class uses them.
  HoverPacing hover_pacing_;
  std::function<void()> pointer_arriving_;
  // Destroyed with this platform, which main() makes last, so first: before the windows the thread reaches.
  std::unique_ptr<HoverThread> hover_;
};

}  // namespace ombrel::shell
