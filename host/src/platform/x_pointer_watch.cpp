#include "platform/x_pointer_watch.hpp"

#include <X11/extensions/XInput2.h>

#include <array>
#include <utility>

namespace ombrel::platform {
namespace {

bool select_raw_motion(Display* display) {
  int opcode = 0, first_event = 0, first_error = 0;
  if (XQueryExtension(display, "XInputExtension", &opcode, &first_event, &first_error) == False) return false;
  // 2.1 or later: raw events reach every client that selected them, even while another holds a grab.
  int major = 2, minor = 2;
  if (XIQueryVersion(display, &major, &minor) != Success || (major == 2 && minor < 1)) return false;

  std::array<unsigned char, XIMaskLen(XI_LASTEVENT)> bits{};
  XISetMask(bits.data(), XI_RawMotion);
  XIEventMask mask{XIAllMasterDevices, static_cast<int>(bits.size()), bits.data()};
  // Raw events go to the root window only, and reach it whatever window the pointer is over.
  XISelectEvents(display, DefaultRootWindow(display), &mask, 1);
  XFlush(display);
  return true;
}

}  // namespace

std::optional<XPointerWatch> XPointerWatch::open(const std::string& display_name, bool raw_motion) {
  XDisplayPtr display(XOpenDisplay(display_name.empty() ? nullptr : display_name.c_str()));
  if (!display) return std::nullopt;
  const bool reports_motion = raw_motion && select_raw_motion(display.get());
  return XPointerWatch(std::move(display), reports_motion);
}

std::optional<RootPoint> XPointerWatch::position() {
  Display* display = display_.get();
  // Events the server sent before answering carry an older serial than the question's.
  const unsigned long asked = NextRequest(display);
  Window root = 0, child = 0;
  int root_x = 0, root_y = 0, win_x = 0, win_y = 0;
  unsigned int buttons = 0;
  const Bool same_screen = XQueryPointer(display, DefaultRootWindow(display), &root, &child, &root_x, &root_y,
                                         &win_x, &win_y, &buttons);
  while (XEventsQueued(display, QueuedAlready) > 0) {
    XEvent event;
    XPeekEvent(display, &event);
    if (event.xany.serial >= asked) break;
    XNextEvent(display, &event);  // an unclaimed cookie's data is freed by the next call
  }
  if (same_screen == False) return std::nullopt;
  return RootPoint{root_x, root_y};
}

bool XPointerWatch::motion_received() {
  // Reads what has arrived without flushing or blocking.
  return XEventsQueued(display_.get(), QueuedAfterReading) > 0;
}

int XPointerWatch::fd() const { return ConnectionNumber(display_.get()); }

}  // namespace ombrel::platform
