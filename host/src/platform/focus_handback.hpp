#pragma once
// Remembers which other window was active before one of ours, so the keyboard can be handed back to it.

#include <memory>

namespace ombrel::platform {

class FocusHandback {
 public:
  FocusHandback();  // on the main thread, once GDK is open; does nothing unless GDK runs on X11
  ~FocusHandback();
  FocusHandback(const FocusHandback&) = delete;
  FocusHandback& operator=(const FocusHandback&) = delete;

  // Asks the window manager to activate the last window that was active and not ours; our windows stay
  // where they are. Without such a window nothing happens.
  void release();

 private:
  struct Watch;
  std::unique_ptr<Watch> watch_;  // null off X11
};

}  // namespace ombrel::platform
