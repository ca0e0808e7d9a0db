#include "shell/focus_handback.hpp"

#include <gdk/gdkx.h>

#include "platform/ewmh.hpp"

namespace ombrel::shell {

FocusHandback::FocusHandback() {
  GdkDisplay* display = gdk_display_get_default();
  if (display == nullptr || !GDK_IS_X11_DISPLAY(display)) return;
  display_ = display;
  root_ = gdk_get_default_root_window();
  // The manager announces every activation as a change of _NET_ACTIVE_WINDOW on the root window.
  gdk_window_set_events(root_, static_cast<GdkEventMask>(gdk_window_get_events(root_) | GDK_PROPERTY_CHANGE_MASK));
  gdk_window_add_filter(root_, on_root_event, this);
  note_active_window();
}

FocusHandback::~FocusHandback() {
  if (root_ != nullptr) gdk_window_remove_filter(root_, on_root_event, this);
}

void FocusHandback::release() {
  if (display_ == nullptr || previous_ == None) return;
  platform::request_activation(gdk_x11_display_get_xdisplay(display_), previous_,
                               gdk_x11_display_get_user_time(display_));
}

GdkFilterReturn FocusHandback::on_root_event(GdkXEvent* xevent, GdkEvent*, gpointer self) {
  auto* handback = static_cast<FocusHandback*>(self);
  Display* xdisplay = gdk_x11_display_get_xdisplay(handback->display_);
  if (platform::is_active_window_change(xdisplay, *static_cast<XEvent*>(xevent))) handback->note_active_window();
  return GDK_FILTER_CONTINUE;
}

void FocusHandback::note_active_window() {
  const Window active = platform::active_window(gdk_x11_display_get_xdisplay(display_));
  // GDK knows every window of ours by its id; an activation of one of them keeps the one before.
  if (active == None || gdk_x11_window_lookup_for_display(display_, active) != nullptr) return;
  previous_ = active;
}

}  // namespace ombrel::shell
