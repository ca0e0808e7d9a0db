#include "platform/ewmh.hpp"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/x11_handles.hpp"

namespace ombrel::platform {
namespace {

Atom net_active_window(Display* display) { return XInternAtom(display, "_NET_ACTIVE_WINDOW", False); }

// Up to `max` items of a format 32 property of `type`; none when it is missing, of another type or format, or
// the window is gone. Format 32 items come back as longs, whatever the width of long.
std::vector<unsigned long> long_items(Display* display, Window window, Atom property, Atom type, long max) {
  Atom actual = None;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* raw = nullptr;
  const int status = XGetWindowProperty(display, window, property, 0, max, False, type, &actual, &format,
                                        &count, &remaining, &raw);
  const XMemoryPtr<unsigned char> data(raw);
  if (status != Success || actual != type || format != 32 || !data) return {};
  const auto* items = reinterpret_cast<const unsigned long*>(data.get());
  return {items, items + count};
}

}  // namespace

Window active_window(Display* display) {
  const std::vector<unsigned long> ids =
      long_items(display, DefaultRootWindow(display), net_active_window(display), XA_WINDOW, 1);
  return ids.size() == 1 ? static_cast<Window>(ids.front()) : None;
}

bool supports_active_window(Display* display) {
  const std::vector<unsigned long> supported = long_items(
      display, DefaultRootWindow(display), XInternAtom(display, "_NET_SUPPORTED", False), XA_ATOM, 4096);
  return std::find(supported.begin(), supported.end(), net_active_window(display)) != supported.end();
}

OverlayState overlay_state(Display* display, Window window) {
  const std::vector<unsigned long> states =
      long_items(display, window, XInternAtom(display, "_NET_WM_STATE", False), XA_ATOM, 64);
  const std::vector<unsigned long> desktop =
      long_items(display, window, XInternAtom(display, "_NET_WM_DESKTOP", False), XA_CARDINAL, 1);
  const Atom above = XInternAtom(display, "_NET_WM_STATE_ABOVE", False);
  // Xlib widens format 32 data to long with its sign, so the all-desktops value is compared in 32 bits.
  constexpr std::uint32_t every_desktop = 0xFFFFFFFFU;
  return OverlayState{
      .above = std::find(states.begin(), states.end(), above) != states.end(),
      .on_all_desktops = desktop.size() == 1 && static_cast<std::uint32_t>(desktop.front()) == every_desktop,
  };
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
  // Window is Xlib's unsigned long XID, so the items are the ids as they stand.
  return long_items(display, DefaultRootWindow(display), XInternAtom(display, "_NET_CLIENT_LIST", False),
                    XA_WINDOW, 4096);
}

void iconify(Display* display, Window window) {
  XIconifyWindow(display, window, DefaultScreen(display));
  XFlush(display);
}

}  // namespace ombrel::platform
