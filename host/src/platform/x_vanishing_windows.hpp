#pragma once
// Windows another X client may destroy under us. GDK learns of such a destruction only when its event is
// read; what it sent the window before that (a repaint, a property, a shape) fails with BadWindow or
// BadDrawable, which GDK's error handler takes as fatal and ends the program with. Those errors, on these
// windows only, are dropped; every other error goes to GDK's handler as before.

#include <gdk/gdk.h>

namespace ombrel::platform {

// The toplevel's X window (and GDK's windows inside it) may vanish. On the main thread; nothing off X11.
void tolerate_outside_destruction(GdkWindow* toplevel);

// The program destroys the window itself: errors on it are GDK's again.
void forget_vanishing_window(unsigned long xid);

}  // namespace ombrel::platform
