#pragma once
// Keeps the notch window at the top centre of the main screen, right below the panels that hold its top
// edge, while screens and panels change under it; and keeps the hover zone hanging from wherever the
// window really is (the window manager has the last word on that). Main thread only.

#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <optional>

#include "notch/zone.hpp"
#include "platform/screen_layout_watch.hpp"
#include "shell/runtime/web_window.hpp"

namespace ombrel::shell {

class NotchPlacement {
 public:
  // `moved` runs after the window has come to a new place, once the zone hangs from it.
  NotchPlacement(WebWindow& window, std::shared_ptr<Zone> zone, std::function<void()> moved);
  ~NotchPlacement();
  NotchPlacement(const NotchPlacement&) = delete;
  NotchPlacement& operator=(const NotchPlacement&) = delete;

  // Where the window's top left corner really is, in points on the whole desktop; nullopt before it shows.
  std::optional<GdkPoint> position() const;

 private:
  static gboolean on_configure(GtkWidget* widget, GdkEventConfigure* event, gpointer self);
  static gboolean on_map(GtkWidget* widget, GdkEvent* event, gpointer self);
  static void on_monitors_changed(GdkScreen* screen, gpointer self);
  // Asks for the top centre of the primary monitor as it is now, below its top panels.
  void place();
  void follow_window();

  WebWindow& window_;
  std::shared_ptr<Zone> zone_;
  std::function<void()> moved_;
  GdkScreen* screen_;
  std::optional<GdkPoint> known_;
  int known_width_ = 0;
  platform::ScreenLayoutWatch layout_;
};

}  // namespace ombrel::shell
