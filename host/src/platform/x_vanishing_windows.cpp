#include "platform/x_vanishing_windows.hpp"

#include <X11/Xlib.h>
#include <gdk/gdkx.h>

#include <unordered_set>

namespace ombrel::platform {
namespace {

// The main thread's alone: the handler looks only at errors of GDK's own connection.
std::unordered_set<XID>& vanishing() {
  static std::unordered_set<XID> ids;
  return ids;
}
Display* gdk_connection = nullptr;
XErrorHandler gdk_handler = nullptr;

bool may_vanish(XID id) {
  if (vanishing().contains(id)) return true;
  // GDK's windows inside a toplevel (its focus window) fail with it; a lookup sends no request.
  GdkWindow* known = gdk_x11_window_lookup_for_display(gdk_x11_lookup_xdisplay(gdk_connection), id);
  if (known == nullptr) return false;
  return vanishing().contains(gdk_x11_window_get_xid(gdk_window_get_toplevel(known)));
}

int on_x_error(Display* display, XErrorEvent* error) {
  const bool gone_window = error->error_code == BadWindow || error->error_code == BadDrawable;
  if (display == gdk_connection && gone_window && may_vanish(error->resourceid)) return 0;
  return gdk_handler != nullptr ? gdk_handler(display, error) : 0;
}

}  // namespace

void tolerate_outside_destruction(GdkWindow* toplevel) {
  if (toplevel == nullptr || !GDK_IS_X11_WINDOW(toplevel)) return;
  if (gdk_connection == nullptr) {
    gdk_connection = gdk_x11_display_get_xdisplay(gdk_window_get_display(toplevel));
    gdk_handler = XSetErrorHandler(on_x_error);
  }
  vanishing().insert(gdk_x11_window_get_xid(toplevel));
}

void forget_vanishing_window(unsigned long xid) { vanishing().erase(xid); }

}  // namespace ombrel::platform
