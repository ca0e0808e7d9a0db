#pragma once
// Without a compositor a transparent window's empty parts show black: the notch window is then cut to the
// shape the page paints (see notch/notch_outline.hpp), following the zone, and uncut when a compositor
// starts.

#include <glib.h>

#include <cstdint>
#include <optional>

#include "notch/notch_outline.hpp"

#include "shell/runtime/web_window.hpp"

namespace ombrel::shell {

class NotchShape {
 public:
  NotchShape(WebWindow& window, std::uint32_t window_width);
  ~NotchShape();
  NotchShape(const NotchShape&) = delete;
  NotchShape& operator=(const NotchShape&) = delete;

  // On the main thread, whenever the page sets a new zone: a larger shape at once, a smaller one once the
  // collapse has been drawn.
  void follow_zone(std::uint32_t width, std::uint32_t height);
  // A box painted apart from the shape (the first-run hint under it) shows too; nullopt: none.
  void show_also(std::optional<OutlineRect> box);

 private:
  static void on_composited_changed(GdkScreen* screen, gpointer self);
  static void on_realize(GtkWidget* window, gpointer self);
  static gboolean on_shrink(gpointer self);
  void cancel_shrink();
  void apply();

  WebWindow& window_;
  GdkScreen* screen_;
  std::uint32_t window_width_;
  std::uint32_t width_;
  std::uint32_t height_;
  std::uint32_t pending_width_ = 0;
  std::uint32_t pending_height_ = 0;
  guint shrink_timer_ = 0;
  std::optional<OutlineRect> also_;
};

}  // namespace ombrel::shell
