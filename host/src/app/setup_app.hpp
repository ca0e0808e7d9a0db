#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "core/result.hpp"
#include "notch/zone.hpp"
#include "tray/tray_menu.hpp"
#include "tray/tray_state.hpp"

namespace ombrel {

struct MonitorInfo {
  std::int64_t width_px;
  std::int64_t height_px;
  double scale_factor;
  int x = 0;  // top-left corner on the whole desktop, in points
  int y = 0;
};

// What start-up needs from the windowing platform; implemented by the shell, so the rules here stay testable.
class StartupPort {
 public:
  virtual ~StartupPort() = default;
  virtual bool has_window(std::string_view label) = 0;
  virtual std::optional<MonitorInfo> primary_monitor() = 0;            // nullopt: none or the question failed
  virtual bool move_window(std::string_view label, int x, int y) = 0;  // false: failed (ignored)
  // The notch panel (a frameless overlay without a taskbar entry) and its hover watcher thread (false: the
  // thread could not be created).
  virtual void setup_notch_panel(std::string_view label) = 0;
  virtual bool start_hover_watcher(std::string_view label, const std::shared_ptr<Zone>& zone) = 0;
  virtual bool set_ignore_pointer(std::string_view label, bool ignore) = 0;  // click-through; false ignored
  // The status item "main-tray" with its icon and tooltip, no menu yet; an error stops start-up. Its menus go
  // to `status_item()`.
  virtual Result<void> create_status_item() = 0;
  virtual TrayMenuPort* status_item() = 0;
  // Sleep and wake: announces them to the pages and holds sleep off until the page has stored its pause.
  virtual void observe_power_events() = 0;
  // Starts the periodic update checks in the background and returns at once; nothing without an updater.
  virtual void spawn_update_checks() = 0;
  // The application's configuration folder and the user's; nullopt when they cannot be resolved
  // (the one-time database copy is then skipped).
  virtual std::optional<std::filesystem::path> app_config_dir() = 0;
  virtual std::optional<std::filesystem::path> user_config_dir() = 0;
};

// Runs once on the main thread after the main window exists and before the event loop. An error stops
// start-up.
Result<void> setup_app(StartupPort& platform, const std::shared_ptr<Zone>& zone, SharedTrayState& tray);

}  // namespace ombrel
