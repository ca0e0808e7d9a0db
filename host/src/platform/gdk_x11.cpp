#include "platform/gdk_x11.hpp"

#include <gdk/gdkx.h>

#include "platform/ewmh.hpp"

namespace ombrel::platform {

bool is_x11_window(GdkWindow* window) { return window != nullptr && GDK_IS_X11_WINDOW(window); }

guint32 server_time(GdkWindow* window) {
  return is_x11_window(window) ? gdk_x11_get_server_time(window) : GDK_CURRENT_TIME;
}

guint32 last_user_time(GdkWindow* window) {
  return is_x11_window(window) ? gdk_x11_display_get_user_time(gdk_window_get_display(window))
                               : GDK_CURRENT_TIME;
}

bool window_has_wm_state(GdkWindow* window, const char* state) {
  if (!is_x11_window(window)) return false;
  Display* display = gdk_x11_display_get_xdisplay(gdk_window_get_display(window));
  return has_wm_state(display, gdk_x11_window_get_xid(window), state);
}

}  // namespace ombrel::platform
