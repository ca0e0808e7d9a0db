/*
 * Answers questions about a GdkWindow through GDK's X11 calls, each behind the same backend check,
 * so null or another backend's window gets a neutral value.
 */
#include "platform/gdk_x11.hpp"

#include <gdk/gdkx.h>

#include "platform/ewmh.hpp"

namespace ombrel::platform {

bool is_x11_window(GdkWindow* window) { return window != nullptr && GDK_IS_X11_WINDOW(window); }

guint32 server_time(GdkWindow* window) {
  // The window needs GDK_PROPERTY_CHANGE_MASK among its events: GDK waits for a property change it
  // makes itself, and would hang without it.
  return is_x11_window(window) ? gdk_x11_get_server_time(window) : GDK_CURRENT_TIME;
}

guint32 last_user_time(GdkWindow* window) {
  return is_x11_window(window) ? gdk_x11_display_get_user_time(gdk_window_get_display(window))
                               : GDK_CURRENT_TIME;
}

unsigned long x_window_id(GdkWindow* window) {
  return is_x11_window(window) ? gdk_x11_window_get_xid(window) : 0;
}

OverlayState window_overlay_state(GdkWindow* window) {
  if (!is_x11_window(window)) return {};
  return overlay_state(gdk_x11_display_get_xdisplay(gdk_window_get_display(window)),
                       gdk_x11_window_get_xid(window));
}

}  // namespace ombrel::platform
