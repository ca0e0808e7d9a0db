/*
 * Reads the monitor and work area from the X server on demand, and separately reports when either
 * may have changed. The two query functions keep no state and ask the server on each call.
 * ScreenLayoutWatch puts a filter on GDK's root window, which sees raw X events before GDK
 * translates them, and calls back without passing the new layout, so a listener that wants it has
 * to query.
 */
#include "platform/screen_layout_watch.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <gdk/gdkx.h>

#include <utility>

namespace ombrel::platform {
namespace {

Display* x_display() {
  GdkDisplay* display = gdk_display_get_default();
  if (display == nullptr || !GDK_IS_X11_DISPLAY(display)) return nullptr;
  return gdk_x11_display_get_xdisplay(display);
}

}  // namespace

std::optional<ScreenArea> primary_monitor_now() {
  Display* display = x_display();
  if (display == nullptr) return std::nullopt;
  int count = 0;
  // True asks for active monitors only. The array belongs to Xlib and has to go back through
  // XRRFreeMonitors.
  XRRMonitorInfo* monitors = XRRGetMonitors(display, DefaultRootWindow(display), True, &count);
  if (monitors == nullptr) return std::nullopt;
  std::optional<ScreenArea> found;
  for (int i = 0; i < count; ++i) {
    const XRRMonitorInfo& m = monitors[i];
    // The first monitor is a fallback that a later primary overwrites: with monitors A and B and
    // only B primary, found holds A after the first pass and B after the second.
    if (i == 0 || m.primary) found = ScreenArea{m.x, m.y, m.width, m.height};
    if (m.primary) break;
  }
  XRRFreeMonitors(monitors);
  return found;
}

std::optional<ScreenArea> work_area_now() {
  Display* display = x_display();
  if (display == nullptr) return std::nullopt;
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  const Atom work_area = XInternAtom(display, "_NET_WORKAREA", False);
  // The first desktop's four numbers: every manager here gives every desktop the same area.
  if (XGetWindowProperty(display, DefaultRootWindow(display), work_area, 0, 4, False, XA_CARDINAL, &type,
                         &format, &count, &after, &data) != Success) {
    return std::nullopt;
  }
  std::optional<ScreenArea> area;
  // A missing property still counts as Success but leaves type None and count 0, so this test is
  // what turns it into nullopt.
  if (data != nullptr && type == XA_CARDINAL && format == 32 && count >= 4) {
    // Format 32 comes as longs.
    const auto* v = reinterpret_cast<const long*>(data);
    area = ScreenArea{static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]),
                      static_cast<int>(v[3])};
  }
  if (data != nullptr) XFree(data);
  return area;
}

ScreenLayoutWatch::ScreenLayoutWatch(std::function<void()> changed) : changed_(std::move(changed)) {
  GdkDisplay* display = gdk_display_get_default();
  if (display == nullptr || !GDK_IS_X11_DISPLAY(display)) return;
  root_ = gdk_get_default_root_window();
  work_area_ = gdk_x11_get_xatom_by_name_for_display(display, "_NET_WORKAREA");
  work_areas_ = gdk_x11_get_xatom_by_name_for_display(display, "_GTK_WORKAREAS_D0");
  // Setting events replaces the window's mask, so the current one is read and extended; otherwise
  // events GDK selected on the root would stop arriving.
  gdk_window_set_events(root_, static_cast<GdkEventMask>(gdk_window_get_events(root_) |
                                                         GDK_PROPERTY_CHANGE_MASK | GDK_STRUCTURE_MASK));
  gdk_window_add_filter(root_, on_event, this);
}

ScreenLayoutWatch::~ScreenLayoutWatch() {
  // GDK matches a filter by function and data together, so both must equal what was added. root_
  // is null when no filter was installed.
  if (root_ != nullptr) gdk_window_remove_filter(root_, on_event, this);
}

GdkFilterReturn ScreenLayoutWatch::on_event(GdkXEvent* xevent, GdkEvent*, gpointer self) {
  auto* watch = static_cast<ScreenLayoutWatch*>(self);
  const auto* event = static_cast<const XEvent*>(xevent);
  const bool work_area = event->type == PropertyNotify && (event->xproperty.atom == watch->work_area_ ||
                                                           event->xproperty.atom == watch->work_areas_);
  const bool monitors = event->type == ConfigureNotify;
  if ((work_area || monitors) && watch->changed_) watch->changed_();
  return GDK_FILTER_CONTINUE;
}

}  // namespace ombrel::platform
