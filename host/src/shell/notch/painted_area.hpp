#pragma once
// Keeps the main window's web view only as tall as the shape needs (see notch/painted_height.hpp):
// growing at once when the shape grows, shrinking once a collapse has had time to finish drawing.

#include <glib.h>

#include <cstdint>

#include "shell/runtime/web_window.hpp"

namespace ombrel::shell {

class PaintedArea {
 public:
  PaintedArea(WebWindow& window, std::uint32_t window_width, std::uint32_t window_height);
  ~PaintedArea();
  PaintedArea(const PaintedArea&) = delete;
  PaintedArea& operator=(const PaintedArea&) = delete;

  // On the main thread, whenever the page sets a new zone.
  void follow_zone(std::uint32_t zone_height);

 private:
  static gboolean on_shrink(gpointer self);
  void cancel_shrink();
  void apply(std::uint32_t height);
  void hold_last_frame(std::uint32_t height);
  void release_hold();
  static gboolean on_thaw(gpointer self);
  static gboolean on_draw_over(GtkWidget* fixed, cairo_t* cr, gpointer self);
  static void on_frame_shown(WebKitUserContentManager* manager, WebKitJavascriptResult* result,
                             gpointer self);

  WebWindow& window_;
  std::uint32_t window_width_;
  std::uint32_t window_height_;
  std::uint32_t painted_;
  std::uint32_t pending_ = 0;
  guint shrink_timer_ = 0;
  guint thaw_timer_ = 0;
  // The height the held frame waits for the page to have drawn at; 0 when nothing is held.
  std::uint32_t held_for_ = 0;
  gulong frame_shown_handler_ = 0;
  // What the window showed when the view shrank, drawn over the view until its page has drawn.
  cairo_surface_t* held_ = nullptr;
};

}  // namespace ombrel::shell
