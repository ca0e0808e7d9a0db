#include "shell/notch/notch_shape.hpp"

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "notch/notch_outline.hpp"
#include "notch/zone.hpp"
#include "platform/x_shape.hpp"
#include "shell/runtime/page_zoom.hpp"

namespace ombrel::shell {
namespace {

// The collapse spring has settled by then; the shape's old parts are transparent again.
constexpr guint kShrinkDelayMs = 400;

// A rectangle of points in the X window's pixels, `scale` to a point, its edges rounded so that
// neighbours still meet.
platform::ShapeRect in_pixels(const OutlineRect& r, double scale) {
  const auto at = [scale](int points) { return static_cast<int>(std::lround(points * scale)); };
  return platform::ShapeRect{at(r.x), at(r.y), at(r.x + r.width) - at(r.x), at(r.y + r.height) - at(r.y)};
}

}  // namespace

NotchShape::NotchShape(WebWindow& window, std::uint32_t window_width)
    : window_(window),
      screen_(gtk_widget_get_screen(GTK_WIDGET(window.gtk_window()))),
      window_width_(window_width),
      // Until the page sets its first zone.
      width_(kInitialZoneWidth),
      height_(kInitialZoneHeight) {
  g_signal_connect(screen_, "composited-changed", G_CALLBACK(on_composited_changed), this);
  // The shape goes to the X window, which exists once the window is realized.
  g_signal_connect(window.gtk_window(), "realize", G_CALLBACK(on_realize), this);
  apply();
}

NotchShape::~NotchShape() {
  cancel_shrink();
  g_signal_handlers_disconnect_by_data(screen_, this);
  if (GtkWindow* window = window_.gtk_window()) g_signal_handlers_disconnect_by_data(window, this);
}

void NotchShape::follow_zone(std::uint32_t width, std::uint32_t height) {
  cancel_shrink();
  if (width >= width_ && height >= height_) {
    width_ = width;
    height_ = height;
    apply();
    return;
  }
  // Grows at once in the direction it grows, so a wider but shorter shape is never cut meanwhile.
  if (width > width_ || height > height_) {
    width_ = std::max(width, width_);
    height_ = std::max(height, height_);
    apply();
  }
  pending_width_ = width;
  pending_height_ = height;
  shrink_timer_ = g_timeout_add(kShrinkDelayMs, on_shrink, this);
}

gboolean NotchShape::on_shrink(gpointer self) {
  auto* shape = static_cast<NotchShape*>(self);
  shape->shrink_timer_ = 0;
  shape->width_ = shape->pending_width_;
  shape->height_ = shape->pending_height_;
  shape->apply();
  return G_SOURCE_REMOVE;
}

void NotchShape::cancel_shrink() {
  if (shrink_timer_ != 0) g_source_remove(shrink_timer_);
  shrink_timer_ = 0;
}

void NotchShape::show_also(std::optional<OutlineRect> box) {
  if (box == also_) return;
  also_ = box;
  apply();
}

void NotchShape::on_composited_changed(GdkScreen*, gpointer self) { static_cast<NotchShape*>(self)->apply(); }

void NotchShape::on_realize(GtkWidget*, gpointer self) { static_cast<NotchShape*>(self)->apply(); }

void NotchShape::apply() {
  GtkWindow* window = window_.gtk_window();
  GdkWindow* gdk_window = window != nullptr ? gtk_widget_get_window(GTK_WIDGET(window)) : nullptr;
  if (gdk_window == nullptr) return;
  // A compositor blends the transparent parts over the desktop: the window keeps its whole area.
  if (gdk_screen_is_composited(screen_)) {
    (void)platform::set_bounding_shape(gdk_window, std::nullopt);
    return;
  }
  std::vector<platform::ShapeRect> rects;
  // X counts physical pixels: the desktop's zoom and GDK's window scale both apply.
  const double scale = gdk_window_get_scale_factor(gdk_window) * page_zoom();
  for (const OutlineRect& row : notch_outline(window_width_, width_, height_))
    rects.push_back(in_pixels(row, scale));
  // Its clear parts show black here: the box reads as a dark label under the notch.
  if (also_) rects.push_back(in_pixels(*also_, scale));
  // Where the display has no SHAPE extension the window stays whole: black around the notch, but usable.
  (void)platform::set_bounding_shape(gdk_window, rects);
}

}  // namespace ombrel::shell
