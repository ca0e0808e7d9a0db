/*
 * Calls back when either of two work area properties changes on the X root window, using a GDK
 * filter that lives as long as the object; the callback gets no values.
 */
#include "platform/work_area_watch.hpp"

#include <X11/Xlib.h>
#include <gdk/gdkx.h>

#include <utility>

namespace ombrel::platform {

WorkAreaWatch::WorkAreaWatch(std::function<void()> changed) : changed_(std::move(changed)) {
  GdkDisplay* display = gdk_display_get_default();
  if (display == nullptr || !GDK_IS_X11_DISPLAY(display)) return;
  root_ = gdk_get_default_root_window();
  work_area_ = gdk_x11_get_xatom_by_name_for_display(display, "_NET_WORKAREA");
  work_areas_ = gdk_x11_get_xatom_by_name_for_display(display, "_GTK_WORKAREAS_D0");
  // Adds to the events already selected, since this call replaces the whole mask.
  gdk_window_set_events(root_, static_cast<GdkEventMask>(gdk_window_get_events(root_) | GDK_PROPERTY_CHANGE_MASK));
  gdk_window_add_filter(root_, on_event, this);
}

WorkAreaWatch::~WorkAreaWatch() {
  // Without this, GDK would keep calling on_event with a dangling pointer.
  if (root_ != nullptr) gdk_window_remove_filter(root_, on_event, this);
}

GdkFilterReturn WorkAreaWatch::on_event(GdkXEvent* xevent, GdkEvent*, gpointer self) {
  auto* watch = static_cast<WorkAreaWatch*>(self);
  const auto* event = static_cast<const XEvent*>(xevent);
  if (event->type == PropertyNotify &&
      (event->xproperty.atom == watch->work_area_ || event->xproperty.atom == watch->work_areas_) &&
      watch->changed_) {
    watch->changed_();
  }
  // Lets GDK go on to process the event itself.
  return GDK_FILTER_CONTINUE;
}

}  // namespace ombrel::platform
