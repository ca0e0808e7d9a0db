#pragma once
// The pointer as seen from an X connection of its own, so a thread can sample it and sleep until it moves
// without touching GDK's connection.

#include <optional>
#include <string>

#include "platform/x11_handles.hpp"

namespace ombrel::platform {

struct RootPoint {
  int x;  // pixels on the root window
  int y;
};

class XPointerWatch {
 public:
  // nullopt: the display cannot be opened. With `raw_motion`, asks XInput2 for raw motion of every master
  // pointer; a server without XInput2 still gives a watch, one that never reports motion.
  static std::optional<XPointerWatch> open(const std::string& display_name, bool raw_motion);

  // One round trip; nullopt when the pointer is on another screen. Motion received so far that is older
  // than the answer is dropped; motion after it stays, so the next wait sees it.
  std::optional<RootPoint> position();
  // Whether motion is already received, or can be read now without blocking.
  bool motion_received();

  int fd() const;
  // The connection itself, for other questions asked on the same thread.
  Display* display() const { return display_.get(); }
  bool reports_motion() const { return reports_motion_; }

 private:
  XPointerWatch(XDisplayPtr display, bool reports_motion)
      : display_(std::move(display)), reports_motion_(reports_motion) {}

  XDisplayPtr display_;
  bool reports_motion_;
};

}  // namespace ombrel::platform
