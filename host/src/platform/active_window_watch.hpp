#pragma once
// Calls back each time the window manager makes another window active: it announces every activation
// as a change of _NET_ACTIVE_WINDOW on the root window, and rewrites it with the same window too, which
// is not news. Main thread, once GDK is open; does nothing unless GDK runs on X11.

#include <gdk/gdk.h>

#include <functional>

namespace ombrel::platform {

class ActiveWindowWatch {
 public:
  // `changed` gets the X id of the window now active (0 when none is).
  explicit ActiveWindowWatch(std::function<void(unsigned long active)> changed);
  ~ActiveWindowWatch();
  ActiveWindowWatch(const ActiveWindowWatch&) = delete;
  ActiveWindowWatch& operator=(const ActiveWindowWatch&) = delete;

  // The window active when last seen; 0 when none is, or off X11.
  unsigned long active() const { return active_; }

 private:
  static GdkFilterReturn on_root_event(GdkXEvent* xevent, GdkEvent* event, gpointer self);

  std::function<void(unsigned long)> changed_;
  GdkDisplay* display_ = nullptr;
  GdkWindow* root_ = nullptr;
  unsigned long active_ = 0;
};

}  // namespace ombrel::platform
