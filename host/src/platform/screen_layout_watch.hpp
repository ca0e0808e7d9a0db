#pragma once
// Hears the screens' layout change under the program: the window manager's work area (a panel appearing,
// moving, or changing what it reserves) from the root window's property changes, and the monitors (RandR
// sends the root a ConfigureNotify for each change of them, which GDK 3 ignores while the root keeps its
// size: a primary switched or a monitor split with `xrandr --setmonitor`). No polling. Main thread only.
// The layout as it is now, read from the X server itself, since GDK's list of monitors can be stale.

#include <gdk/gdk.h>

#include <functional>
#include <optional>

namespace ombrel::platform {

struct ScreenArea {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// The primary monitor as RandR lists it now (the first when none is primary), in pixels; nullopt off X11 or
// when RandR lists none.
std::optional<ScreenArea> primary_monitor_now();
// The current desktop's work area (_NET_WORKAREA) in pixels; nullopt when the manager announces none.
std::optional<ScreenArea> work_area_now();

class ScreenLayoutWatch {
 public:
  // `changed` runs on the main thread after each change; nothing is heard off X11.
  explicit ScreenLayoutWatch(std::function<void()> changed);
  ~ScreenLayoutWatch();
  ScreenLayoutWatch(const ScreenLayoutWatch&) = delete;
  ScreenLayoutWatch& operator=(const ScreenLayoutWatch&) = delete;

 private:
  static GdkFilterReturn on_event(GdkXEvent* xevent, GdkEvent* event, gpointer self);

  std::function<void()> changed_;
  GdkWindow* root_ = nullptr;
  unsigned long work_area_ = 0;   // _NET_WORKAREA, which every EWMH manager keeps
  unsigned long work_areas_ = 0;  // _GTK_WORKAREAS_D0, mutter's per-monitor areas
};

}  // namespace ombrel::platform
