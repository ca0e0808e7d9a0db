#include "shell/notch/notch_placement.hpp"

#include <utility>

#include "notch/placement.hpp"
#include "shell/notch/notch_panel.hpp"
#include "shell/runtime/page_zoom.hpp"

namespace ombrel::shell {

NotchPlacement::NotchPlacement(WebWindow& window, std::shared_ptr<Zone> zone, std::function<void()> moved)
    : window_(window),
      zone_(std::move(zone)),
      moved_(std::move(moved)),
      screen_(gtk_widget_get_screen(GTK_WIDGET(window.gtk_window()))),
      layout_([this] { place(); }) {
  // Until the window manager has placed the window: the middle of the main display's top edge.
  if (const auto screen = main_screen()) {
    zone_->centre_x.store(screen->bounds.x + (screen->bounds.width * 0.5), std::memory_order_relaxed);
    zone_->top.store(screen->bounds.y, std::memory_order_relaxed);
  }
  g_signal_connect(window.gtk_window(), "configure-event", G_CALLBACK(on_configure), this);
  // The window manager may reparent and place the window after its last configure event reached us: by the
  // time it is mapped, it is where the manager put it.
  g_signal_connect(window.gtk_window(), "map-event", G_CALLBACK(on_map), this);
  g_signal_connect(screen_, "monitors-changed", G_CALLBACK(on_monitors_changed), this);
  g_signal_connect(screen_, "size-changed", G_CALLBACK(on_monitors_changed), this);
}

NotchPlacement::~NotchPlacement() {
  g_signal_handlers_disconnect_by_data(screen_, this);
  if (GtkWindow* window = window_.gtk_window()) g_signal_handlers_disconnect_by_data(window, this);
}

std::optional<GdkPoint> NotchPlacement::position() const { return known_; }

gboolean NotchPlacement::on_configure(GtkWidget*, GdkEventConfigure*, gpointer self) {
  static_cast<NotchPlacement*>(self)->follow_window();
  return FALSE;
}

gboolean NotchPlacement::on_map(GtkWidget*, GdkEvent*, gpointer self) {
  static_cast<NotchPlacement*>(self)->follow_window();
  return FALSE;
}

void NotchPlacement::on_monitors_changed(GdkScreen*, gpointer self) {
  static_cast<NotchPlacement*>(self)->place();
}

void NotchPlacement::place() {
  const auto monitor = platform::primary_monitor_now();
  if (!monitor) return;
  // GDK's points are whole multiples of the server's pixels on X11.
  const int scale = gdk_window_get_scale_factor(gdk_screen_get_root_window(screen_));
  if (scale <= 0) return;
  int top = monitor->y;
  if (const auto work_area = platform::work_area_now(); work_area &&
                                                        work_area->x < monitor->x + monitor->width &&
                                                        monitor->x < work_area->x + work_area->width) {
    top = top_below_panels(monitor->y, monitor->height, work_area->y);
  }
  int width = 0;
  gtk_window_get_size(window_.gtk_window(), &width, nullptr);
  const WindowPosition at =
      top_centre_position(monitor->x / scale, top / scale, monitor->width, scale, width);
  gtk_window_move(window_.gtk_window(), at.x, at.y);
}

void NotchPlacement::follow_window() {
  GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(window_.gtk_window()));
  // Before it shows, a window sits wherever it was created, not where the manager will keep it.
  if (window == nullptr || gdk_window_is_viewable(window) == FALSE) return;
  GdkPoint origin{};
  // The client area's place on the root window, whatever frame the manager wrapped it in.
  gdk_window_get_origin(window, &origin.x, &origin.y);
  // The width too: the first configure may come before the window has its size.
  const int width = gdk_window_get_width(window);
  if (known_ && known_->x == origin.x && known_->y == origin.y && known_width_ == width) return;
  known_ = origin;
  known_width_ = width;
  // The zone is in the page's points, GDK's pixels over the desktop's zoom.
  const double zoom = page_zoom();
  zone_->centre_x.store((origin.x + (width * 0.5)) / zoom, std::memory_order_relaxed);
  zone_->top.store(origin.y / zoom, std::memory_order_relaxed);
  if (zone_->on_change) zone_->on_change();
  if (moved_) moved_();
}

}  // namespace ombrel::shell
