#pragma once
// The few questions the shell's windows put to GDK's X11 side. Each has an answer off X11 too.

#include <gdk/gdk.h>

namespace ombrel::platform {

bool is_x11_window(GdkWindow* window);

// The X server's time now, which outranks the active application's last input; GDK_CURRENT_TIME off X11.
guint32 server_time(GdkWindow* window);

// The time of the last key or button press GDK saw on the window's display, which the window manager takes as
// the moment the user acted; GDK_CURRENT_TIME off X11.
guint32 last_user_time(GdkWindow* window);

// Whether the window manager lists `state` (such as "_NET_WM_STATE_ABOVE") for the window; false off X11.
bool window_has_wm_state(GdkWindow* window, const char* state);

}  // namespace ombrel::platform
