#pragma once
// The few questions the shell's windows put to GDK's X11 side. Each has an answer off X11 too.

#include <gdk/gdk.h>

#include "platform/overlay_state.hpp"

namespace ombrel::platform {

bool is_x11_window(GdkWindow* window);

// The X server's time now, which outranks the active application's last input; GDK_CURRENT_TIME off X11.
guint32 server_time(GdkWindow* window);

// The time of the last key or button press GDK saw on the window's display, which the window manager takes as
// the moment the user acted; GDK_CURRENT_TIME off X11.
guint32 last_user_time(GdkWindow* window);

// The window's X id, for another connection to ask about it; 0 off X11.
unsigned long x_window_id(GdkWindow* window);

// What the window manager keeps of the window's overlay states; nothing kept off X11.
OverlayState window_overlay_state(GdkWindow* window);

}  // namespace ombrel::platform
