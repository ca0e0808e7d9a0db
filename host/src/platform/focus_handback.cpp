#include "platform/focus_handback.hpp"

#include <gdk/gdkx.h>

#include "platform/ewmh.hpp"

namespace ombrel::platform {

struct FocusHandback::Watch {
  explicit Watch(GdkDisplay* d) : display(d), root(gdk_get_default_root_window()) {
    // The manager announces every activation as a change of _NET_ACTIVE_WINDOW on the root window.
    const auto events = static_cast<GdkEventMask>(gdk_window_get_events(root) | GDK_PROPERTY_CHANGE_MASK);
    gdk_window_set_events(root, events);
    gdk_window_add_filter(root, on_root_event, this);
    note_active_window();
  }
  ~Watch() { gdk_window_remove_filter(root, on_root_event, this); }
  Watch(const Watch&) = delete;
  Watch& operator=(const Watch&) = delete;

  static GdkFilterReturn on_root_event(GdkXEvent* xevent, GdkEvent*, gpointer self) {
    auto* watch = static_cast<Watch*>(self);
    Display* xdisplay = gdk_x11_display_get_xdisplay(watch->display);
    if (is_active_window_change(xdisplay, *static_cast<XEvent*>(xevent))) watch->note_active_window();
    return GDK_FILTER_CONTINUE;
  }

  void note_active_window() {
    const Window active = active_window(gdk_x11_display_get_xdisplay(display));
    // GDK knows every window of ours by its id; an activation of one of them keeps the one before.
    if (active == None || gdk_x11_window_lookup_for_display(display, active) != nullptr) return;
    previous = active;
  }

  GdkDisplay* display;
  GdkWindow* root;
  Window previous = None;
};

FocusHandback::FocusHandback() {
  GdkDisplay* display = gdk_display_get_default();
  if (display != nullptr && GDK_IS_X11_DISPLAY(display)) watch_ = std::make_unique<Watch>(display);
}

FocusHandback::~FocusHandback() = default;

void FocusHandback::release() {
  if (watch_ == nullptr || watch_->previous == None) return;
  request_activation(gdk_x11_display_get_xdisplay(watch_->display), watch_->previous,
                     gdk_x11_display_get_user_time(watch_->display));
}

}  // namespace ombrel::platform
