/*
 * Carries out the window and monitor steps of start-up on GTK and GDK. Windows are looked up by
 * label in app_ on each call, and a missing one makes the step do nothing or return false. Notch
 * work goes on to panel_, and the folder questions are answered from the process environment.
 */
#include "shell/adapters/startup_platform.hpp"

#include <gtk/gtk.h>

#include "app/app_config.hpp"
#include "shell/notch/hover_thread.hpp"
#include "storage/config_paths.hpp"

namespace ombrel::shell {

void ShellStartupPlatform::set_accessory_policy() {
  // No taskbar or pager entry and no application menu: the overlay is the program's only presence.
  if (WebWindow* main = app_.find_window(main_window_config().label)) {
    // Both are hints to the window manager, which may ignore them.
    gtk_window_set_skip_taskbar_hint(main->gtk_window(), TRUE);
    gtk_window_set_skip_pager_hint(main->gtk_window(), TRUE);
  }
}

bool ShellStartupPlatform::has_window(std::string_view label) { return app_.find_window(label) != nullptr; }

// Gives nullopt without a display, without a primary monitor or with a scale that is not positive.
// A monitor of 1920x1080 points at scale 2 comes back as 3840x2160 with scale 2.0, while its x and
// y stay as GDK gave them.
std::optional<MonitorInfo> ShellStartupPlatform::primary_monitor() {
  GdkDisplay* display = gdk_display_get_default();
  if (display == nullptr) return std::nullopt;
  GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
  if (monitor == nullptr) return std::nullopt;
  GdkRectangle geometry{};
  gdk_monitor_get_geometry(monitor, &geometry);
  const int scale = gdk_monitor_get_scale_factor(monitor);
  if (scale <= 0) return std::nullopt;
  // GDK reports logical points; the placement rule starts from physical pixels.
  return MonitorInfo{static_cast<std::int64_t>(geometry.width) * scale,
                     static_cast<std::int64_t>(geometry.height) * scale, static_cast<double>(scale),
                     geometry.x, geometry.y};
}

bool ShellStartupPlatform::move_window(std::string_view label, int x, int y) {
  WebWindow* window = app_.find_window(label);
  if (window == nullptr) return false;
  gtk_window_move(window->gtk_window(), x, y);
  return true;
}

bool ShellStartupPlatform::set_ignore_pointer(std::string_view label, bool ignore) {
  WebWindow* window = app_.find_window(label);
  if (window == nullptr) return false;
  window->set_ignore_pointer(ignore);
  return true;
}

void ShellStartupPlatform::setup_notch_panel(std::string_view label) {
  if (WebWindow* window = app_.find_window(label)) panel_.setup_notch_panel(*window);
}

bool ShellStartupPlatform::start_hover_watcher(std::string_view label, const std::shared_ptr<Zone>& zone) {
  WebWindow* window = app_.find_window(label);
  // The shell:: prefix is needed: inside the class the bare name finds this two-argument member
  // and hides the free function.
  return window != nullptr && shell::start_hover_watcher(app_, panel_, *window, zone);
}

std::optional<std::filesystem::path> ShellStartupPlatform::app_config_dir() {
  // Qualified for the same reason, since the bare name would find the member, which takes no
  // arguments.
  return ombrel::app_config_dir(process_env());
}

std::optional<std::filesystem::path> ShellStartupPlatform::user_config_dir() {
  return ombrel::user_config_dir(process_env());
}

}  // namespace ombrel::shell
