#pragma once
// The few EWMH conversations the panel has with the window manager.

#include <X11/Xlib.h>

#include <vector>

#include "platform/overlay_state.hpp"
#include "workspace/frontmost_app.hpp"

namespace ombrel::platform {

// The window the manager says is active (_NET_ACTIVE_WINDOW on the root), or None.
Window active_window(Display* display);

// Whether the window manager lists _NET_ACTIVE_WINDOW in the root's _NET_SUPPORTED, i.e. keeps it set.
bool supports_active_window(Display* display);

// Whether `event` says the active window changed.
bool is_active_window_change(Display* display, const XEvent& event);

// Two property reads; both false when the window is gone or unmanaged.
OverlayState overlay_state(Display* display, Window window);

// Asks the manager to activate `target`. Sent as a pager would (source 2), so focus-stealing prevention does
// not refuse handing the keyboard back to a window the user was using.
void request_activation(Display* display, Window target, Time timestamp);

// The window's WM_CLASS; both parts empty when it has none. Call inside an X error trap: the window may
// already be gone.
WindowClass window_class(Display* display, Window window);

// The managed windows (_NET_CLIENT_LIST on the root), oldest first.
std::vector<Window> client_list(Display* display);

// Asks the manager to iconify `window` (ICCCM WM_CHANGE_STATE, which EWMH managers honour).
void iconify(Display* display, Window window);

}  // namespace ombrel::platform
