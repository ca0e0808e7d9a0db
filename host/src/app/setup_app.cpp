#include "app/setup_app.hpp"

#include <cmath>
#include <mutex>
#include <utility>

#include "app/database_move.hpp"
#include "core/app_config.hpp"
#include "notch/placement.hpp"

namespace ombrel {

namespace {

// A monitor that reports no usable scale is treated like no answer: the window stays where it is.
bool usable(const MonitorInfo& monitor) {
  return std::isfinite(monitor.scale_factor) && monitor.scale_factor > 0;
}

void place_at_top_centre(StartupPort& platform, std::string_view label, int window_width) {
  const std::optional<MonitorInfo> monitor = platform.primary_monitor();
  if (!monitor || !usable(*monitor)) return;
  const WindowPosition at =
      top_centre_position(monitor->x, monitor->y, monitor->width_px, monitor->scale_factor, window_width);
  // A window that cannot be moved is still usable where it is.
  (void)platform.move_window(label, at.x, at.y);
}

}  // namespace

Result<void> setup_app(StartupPort& platform, const std::shared_ptr<Zone>& zone, SharedTrayState& tray) {
  constexpr WindowConfig main_window = main_window_config();

  // Copy "ombrel.db" once from the older "ombrel" folder; every failure is ignored.
  if (const auto app_dir = platform.app_config_dir()) move_database_once(app_dir, platform.user_config_dir());

  if (!platform.has_window(main_window.label)) return Error{ErrorKind::not_found, "main window"};

  place_at_top_centre(platform, main_window.label, main_window.width);

  platform.setup_notch_panel(main_window.label);

  // Clicks pass through to the application below until the pointer first enters the zone.
  (void)platform.set_ignore_pointer(main_window.label, true);

  if (auto created = platform.create_status_item(); !created) return created.error();
  if (TrayMenuPort* item = platform.status_item()) {
    const std::lock_guard lock{tray.mutex};
    rebuild_tray_menu(*item, tray.state);
  }

  platform.observe_power_events();

  platform.spawn_update_checks();

  // Without the hover watcher the notch could never be reached: start-up stops.
  if (!platform.start_hover_watcher(main_window.label, zone)) {
    return Error{ErrorKind::platform, "hover watcher thread"};
  }
  return {};
}

}  // namespace ombrel
