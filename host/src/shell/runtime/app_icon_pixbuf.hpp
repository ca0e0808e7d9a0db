#pragma once
// The application's icon as GTK and libnotify take it, drawn by the program itself: run from the build tree
// there is no installed icon for a window manager, task manager or notification server to find by name.

#include <gdk-pixbuf/gdk-pixbuf.h>

#include "platform/glib_handles.hpp"

namespace ombrel::shell {

// The companion icon at `size` pixels square.
platform::GObjectPtr<GdkPixbuf> app_icon_pixbuf(int size);

// Every window of the program carries the icon from now on (_NET_WM_ICON), in the sizes panels and task
// switchers pick from. After GTK's set-up.
void give_windows_app_icon();

}  // namespace ombrel::shell
