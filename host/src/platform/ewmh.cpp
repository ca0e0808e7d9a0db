#include "platform/ewmh.hpp"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <cstdint>

#include "platform/x11_handles.hpp"

namespace ombrel::platform {
namespace {

Atom net_active_window(Display* display) { return XInternAtom(display, "_NET_ACTIVE_WINDOW", False); }

}  // namespace

Window active_window(Display* display) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* raw = nullptr;
  const int status = XGetWindowProperty(display, DefaultRootWindow(display), net_active_window(display), 0, 1,
                                        False, XA_WINDOW, &type, &format, &count, &remaining, &raw);
  const XMemoryPtr<unsigned char> data(raw);
  if (status != Success || type != XA_WINDOW || format != 32 || count != 1 || !data) return None;
  // Format 32 properties come back as longs, whatever the width of long.
  return static_cast<Window>(*reinterpret_cast<const unsigned long*>(data.get()));
}

OverlayState overlay_state(Display* display, Window window) {
  OverlayState held;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* raw = nullptr;
  int status = XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_STATE", False), 0, 64, False,
                                  XA_ATOM, &type, &format, &count, &remaining, &raw);
  XMemoryPtr<unsigned char> data(raw);
  if (status == Success && type == XA_ATOM && format == 32 && data) {
    const Atom above = XInternAtom(display, "_NET_WM_STATE_ABOVE", False);
    const auto* atoms = reinterpret_cast<const unsigned long*>(data.get());
    for (unsigned long i = 0; i < count; ++i) held.above = held.above || atoms[i] == above;
  }
  raw = nullptr;
  status = XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_DESKTOP", False), 0, 1, False,
                              XA_CARDINAL, &type, &format, &count, &remaining, &raw);
  data.reset(raw);
  // Xlib widens format 32 data to long with its sign, so the all-desktops value is compared in 32 bits.
  constexpr std::uint32_t every_desktop = 0xFFFFFFFFU;
  held.on_all_desktops =
      status == Success && type == XA_CARDINAL && format == 32 && count == 1 && data &&
      static_cast<std::uint32_t>(*reinterpret_cast<const unsigned long*>(data.get())) == every_desktop;
  return held;
}

bool is_active_window_change(Display* display, const XEvent& event) {
  return event.type == PropertyNotify && event.xproperty.window == DefaultRootWindow(display) &&
         event.xproperty.atom == net_active_window(display);
}

void request_activation(Display* display, Window target, Time timestamp) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = target;
  event.xclient.message_type = net_active_window(display);
  event.xclient.format = 32;
  event.xclient.data.l[0] = 2;  // source: pager
  event.xclient.data.l[1] = static_cast<long>(timestamp);
  event.xclient.data.l[2] = None;  // the requester's active window: none of its own to give up formally
  XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
             &event);
  XFlush(display);
}

WindowClass window_class(Display* display, Window window) {
  XClassHint hint{};
  if (XGetClassHint(display, window, &hint) == 0) return {};
  const XMemoryPtr<char> instance(hint.res_name);
  const XMemoryPtr<char> class_name(hint.res_class);
  return WindowClass{instance ? instance.get() : "", class_name ? class_name.get() : ""};
}

std::vector<Window> client_list(Display* display) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* raw = nullptr;
  const int status =
      XGetWindowProperty(display, DefaultRootWindow(display), XInternAtom(display, "_NET_CLIENT_LIST", False),
                         0, 4096, False, XA_WINDOW, &type, &format, &count, &remaining, &raw);
  const XMemoryPtr<unsigned char> data(raw);
  if (status != Success || type != XA_WINDOW || format != 32 || !data) return {};
  const auto* ids = reinterpret_cast<const unsigned long*>(data.get());
  return std::vector<Window>(ids, ids + count);
}

void iconify(Display* display, Window window) {
  XIconifyWindow(display, window, DefaultScreen(display));
  XFlush(display);
}

}  // namespace ombrel::platform
