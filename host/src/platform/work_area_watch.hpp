#pragma once
// Hears the window manager change the desktop's work area (a panel appearing, moving, or changing what it
// reserves), from the root window's property changes: no polling. Main thread only.

#include <gdk/gdk.h>

#include <functional>

namespace ombrel::platform {

class WorkAreaWatch {
 public:
  // `changed` runs on the main thread after each change; nothing is heard off X11.
  explicit WorkAreaWatch(std::function<void()> changed);
  ~WorkAreaWatch();
  WorkAreaWatch(const WorkAreaWatch&) = delete;
  WorkAreaWatch& operator=(const WorkAreaWatch&) = delete;

 private:
  static GdkFilterReturn on_event(GdkXEvent* xevent, GdkEvent* event, gpointer self);

  std::function<void()> changed_;
  GdkWindow* root_ = nullptr;
  unsigned long work_area_ = 0;   // _NET_WORKAREA, which every EWMH manager keeps
  unsigned long work_areas_ = 0;  // _GTK_WORKAREAS_D0, mutter's per-monitor areas, which GDK prefers
};

}  // namespace ombrel::platform
