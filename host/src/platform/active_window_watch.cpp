/*
 * Listens to property changes on the root window through a GDK event filter and calls back only
 * when the active window's id differs from the one last seen.
 */
#include "platform/active_window_watch.hpp"

#include <gdk/gdkx.h>

#include <utility>

#include "platform/ewmh.hpp"

namespace ombrel::platform {

ActiveWindowWatch::ActiveWindowWatch(std::function<void(unsigned long active)> changed)
    : changed_(std::move(changed)) {
  GdkDisplay* display = gdk_display_get_default();
  if (display == nullptr || !GDK_IS_X11_DISPLAY(display)) return;
  display_ = display;
  root_ = gdk_get_default_root_window();
  // Setting events replaces the whole mask, so the ones already selected on the root are kept.
  gdk_window_set_events(root_,
                        static_cast<GdkEventMask>(gdk_window_get_events(root_) | GDK_PROPERTY_CHANGE_MASK));
  gdk_window_add_filter(root_, on_root_event, this);
  // Read once events are selected, so a later change still arrives; this starting value is not
  // reported through the callback.
  active_ = active_window(gdk_x11_display_get_xdisplay(display));
}

ActiveWindowWatch::~ActiveWindowWatch() {
  if (root_ != nullptr) gdk_window_remove_filter(root_, on_root_event, this);
}

GdkFilterReturn ActiveWindowWatch::on_root_event(GdkXEvent* xevent, GdkEvent*, gpointer self) {
  auto* watch = static_cast<ActiveWindowWatch*>(self);
  Display* xdisplay = gdk_x11_display_get_xdisplay(watch->display_);
  if (!is_active_window_change(xdisplay, *static_cast<XEvent*>(xevent))) return GDK_FILTER_CONTINUE;
  const Window now = active_window(xdisplay);
  if (now != watch->active_) {
    // Stored before the call, so `active()` already agrees inside the callback.
    watch->active_ = now;
    watch->changed_(now);
  }
  return GDK_FILTER_CONTINUE;
}

}  // namespace ombrel::platform
