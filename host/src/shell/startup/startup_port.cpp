/*
 * Answers a caller's questions about windows, the primary monitor and the config folders, and
 * carries out its window requests. Windows are looked up by label on each call, so a missing one
 * becomes false or, for the panel setup, nothing done. Positions leave here divided by the page
 * zoom and pass through to_gdk_pixels before GTK gets them.
 */
#include "shell/startup/startup_port.hpp"

#include <gtk/gtk.h>

#include <cmath>
#include <system_error>

#include "core/app_config.hpp"
#include "core/config_paths.hpp"
#include "shell/notch/hover_thread.hpp"
#include "shell/runtime/page_zoom.hpp"

namespace ombrel::shell {

bool ShellStartupPort::has_window(std::string_view label) { return app_.find_window(label) != nullptr; }

std::optional<MonitorInfo> ShellStartupPort::primary_monitor() {
  GdkDisplay* display = gdk_display_get_default();
  if (display == nullptr) return std::nullopt;
  GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
  if (monitor == nullptr) return std::nullopt;
  GdkRectangle geometry{};
  gdk_monitor_get_geometry(monitor, &geometry);
  const int scale = gdk_monitor_get_scale_factor(monitor);
  if (scale <= 0) return std::nullopt;
  // GDK reports its own pixels; the placement rule starts from physical pixels and places in the page's
  // points, each that many physical pixels at the desktop's zoom.
  const double zoom = page_zoom();
  // A monitor 1920 wide at x 1920, with scale 2 and zoom 1.25, gives width 3840, factor 2.5 and x
  // 1536; 3840 / 2.5 is 1536 too, so size and position agree in points.
  return MonitorInfo{static_cast<std::int64_t>(geometry.width) * scale,
                     static_cast<std::int64_t>(geometry.height) * scale, scale * zoom,
                     static_cast<int>(std::lround(geometry.x / zoom)),
                     static_cast<int>(std::lround(geometry.y / zoom))};
}

bool ShellStartupPort::move_window(std::string_view label, int x, int y) {
  WebWindow* window = app_.find_window(label);
  if (window == nullptr) return false;
  gtk_window_move(window->gtk_window(), to_gdk_pixels(x), to_gdk_pixels(y));
  return true;
}

bool ShellStartupPort::set_ignore_pointer(std::string_view label, bool ignore) {
  WebWindow* window = app_.find_window(label);
  if (window == nullptr) return false;
  window->set_ignore_pointer(ignore);
  return true;
}

void ShellStartupPort::setup_notch_panel(std::string_view label) {
  if (WebWindow* window = app_.find_window(label)) panel_.setup_notch_panel(*window);
}

bool ShellStartupPort::start_hover_watcher(std::string_view label, const std::shared_ptr<Zone>& zone) {
  WebWindow* window = app_.find_window(label);
  if (window == nullptr) return false;
  try {
    // The new watcher is built before the old one is replaced, so when construction throws, hover_
    // keeps what it had.
    hover_ = std::make_unique<HoverThread>(app_, panel_, *window, zone, hover_pacing_, pointer_arriving_);
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

std::optional<std::filesystem::path> ShellStartupPort::app_config_dir() {
  // Qualified because the bare name would find this member, which takes no arguments.
  return ombrel::app_config_dir(process_env());
}

std::optional<std::filesystem::path> ShellStartupPort::user_config_dir() {
  return ombrel::user_config_dir(process_env());
}

}  // namespace ombrel::shell
