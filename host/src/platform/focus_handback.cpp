#include "platform/focus_handback.hpp"

#include <gdk/gdkx.h>

#include "platform/active_window_watch.hpp"
#include "platform/ewmh.hpp"

namespace ombrel::platform {

struct FocusHandback::Watch {
  explicit Watch(GdkDisplay* d) : display(d), activations([this](unsigned long active) { note(active); }) {
    note(activations.active());
  }

  void note(Window active) {
    // GDK knows every window of ours by its id; an activation of one of them keeps the one before.
    if (active == None || gdk_x11_window_lookup_for_display(display, active) != nullptr) return;
    previous = active;
  }

  GdkDisplay* display;
  Window previous = None;
  ActiveWindowWatch activations;  // last: it calls `note`, which reads the members above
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
