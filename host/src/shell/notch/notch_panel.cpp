#include "shell/notch/notch_panel.hpp"

#include <gtk/gtk.h>

#include "notch/placement.hpp"
#include "platform/gdk_x11.hpp"
#include "shell/runtime/page_zoom.hpp"

namespace ombrel::shell {
namespace {

// In the page's points.
ScreenRect to_rect(const GdkRectangle& r) {
  const double zoom = page_zoom();
  return ScreenRect{r.x / zoom, r.y / zoom, r.width / zoom, r.height / zoom};
}

GdkMonitor* main_monitor() {
  GdkDisplay* display = gdk_display_get_default();
  if (display == nullptr) return nullptr;
  if (GdkMonitor* primary = gdk_display_get_primary_monitor(display)) return primary;
  return gdk_display_get_n_monitors(display) > 0 ? gdk_display_get_monitor(display, 0) : nullptr;
}

}  // namespace

std::optional<MainScreen> main_screen() {
  GdkMonitor* monitor = main_monitor();
  if (monitor == nullptr) return std::nullopt;
  GdkRectangle bounds{};
  gdk_monitor_get_geometry(monitor, &bounds);
  return MainScreen{to_rect(bounds), gdk_monitor_get_scale_factor(monitor) * page_zoom()};
}

NotchPanel::NotchPanel() : main_thread_(std::this_thread::get_id()) {}

void NotchPanel::setup_notch_panel(WebWindow& window) {
  GtkWindow* gtk_window = window.gtk_window();
  // A utility window without a frame and without a taskbar or pager entry (the type only counts before the
  // first map, which is why this runs before the window is shown).
  gtk_window_set_type_hint(gtk_window, GDK_WINDOW_TYPE_HINT_UTILITY);
  gtk_window_set_decorated(gtk_window, FALSE);
  gtk_window_set_skip_taskbar_hint(gtk_window, TRUE);
  gtk_window_set_skip_pager_hint(gtk_window, TRUE);
  // Clicked, it takes the keyboard, so the composer receives typing; release_focus hands it back.
  gtk_window_set_accept_focus(gtk_window, TRUE);
  // A window group of its own: xfwm4 takes a utility window without a transient parent as transient for
  // its whole group and stacks it with the group's normal windows, so once Settings or Statistics had been
  // opened any window raised went over the notch, whatever its keep-above.
  gtk_widget_realize(GTK_WIDGET(gtk_window));
  GdkWindow* own = gtk_widget_get_window(GTK_WIDGET(gtk_window));
  gdk_window_set_group(own, own);
  apply_overlay_behaviors(window);
}

void NotchPanel::apply_overlay_behaviors(WebWindow& window) {
  GtkWindow* gtk_window = window.gtk_window();
  GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(gtk_window));
  if (!gtk_widget_get_mapped(GTK_WIDGET(gtk_window)) || !platform::is_x11_window(gdk_window)) {
    // GTK keeps both requests for the first map.
    gtk_window_set_keep_above(gtk_window, TRUE);
    gtk_window_stick(gtk_window);
    return;
  }
  // Only what the manager took away is asked for again, read from the manager's own properties: GDK does
  // not follow "above" once mapped, and under a manager that marks only the desktop it drops "sticky" at
  // every state change, so asking again set off one more change each time.
  const platform::OverlayState held = platform::window_overlay_state(gdk_window);
  if (!held.above) gtk_window_set_keep_above(gtk_window, TRUE);
  if (!held.on_all_desktops) gtk_window_stick(gtk_window);
}

void NotchPanel::release_focus(const WebWindow* caller) {
  if (caller == nullptr || caller->gtk_window() == nullptr || !gtk_window_is_active(caller->gtk_window()))
    return;
  focus_.release();
}

void NotchPanel::take_focus(WebWindow& window) { window.present(); }

NotchGeometry NotchPanel::measure_geometry(std::optional<double> notch_top) const {
  if (std::this_thread::get_id() != main_thread_) return NotchGeometry{};
  GdkMonitor* monitor = main_monitor();
  if (monitor == nullptr) return NotchGeometry{};
  GdkRectangle bounds{}, work_area{};
  gdk_monitor_get_geometry(monitor, &bounds);
  // Panels that reserve the top edge (struts) push the work area down: that gap is the menu bar here.
  gdk_monitor_get_workarea(monitor, &work_area);
  // X knows no safe-area inset and no areas beside a camera housing.
  // Before the window shows, where the window manager will keep it: below the panels at the top.
  const double top = notch_top.value_or(top_below_panels(bounds.y, bounds.height, work_area.y));
  return geometry_from_screen(ScreenMetrics{to_rect(bounds), to_rect(work_area), 0, 0, 0, top});
}

}  // namespace ombrel::shell
