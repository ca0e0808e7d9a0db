#include "shell/notch/painted_area.hpp"

#include <gtk/gtk.h>

#include "notch/painted_height.hpp"

namespace ombrel::shell {
namespace {

// Longer than the collapse spring, so a folding card is never cut off.
constexpr guint kShrinkDelayMs = 1000;
// Long enough for the page to render one frame at its new size.
constexpr guint kHoldMs = 200;

}  // namespace

PaintedArea::PaintedArea(WebWindow& window, std::uint32_t window_width, std::uint32_t window_height)
    : window_(window), window_width_(window_width), window_height_(window_height), painted_(window_height) {
  // A GtkFixed gives the view exactly its size request; the window itself keeps its size.
  GtkWidget* view = GTK_WIDGET(window_.view());
  GtkWidget* fixed = gtk_fixed_new();
  g_object_ref(view);
  gtk_container_remove(GTK_CONTAINER(window_.gtk_window()), view);
  gtk_fixed_put(GTK_FIXED(fixed), view, 0, 0);
  g_object_unref(view);
  gtk_container_add(GTK_CONTAINER(window_.gtk_window()), fixed);
  gtk_widget_set_size_request(view, static_cast<int>(window_width), static_cast<int>(painted_));
}

PaintedArea::~PaintedArea() {
  cancel_shrink();
  release_hold();
}

void PaintedArea::follow_zone(std::uint32_t zone_height) {
  const std::uint32_t wanted = painted_height(zone_height, window_height_);
  cancel_shrink();
  if (wanted >= painted_) {
    apply(wanted);
    return;
  }
  pending_ = wanted;
  shrink_timer_ = g_timeout_add(kShrinkDelayMs, on_shrink, this);
}

gboolean PaintedArea::on_shrink(gpointer self) {
  auto* area = static_cast<PaintedArea*>(self);
  area->shrink_timer_ = 0;
  area->apply(area->pending_);
  return G_SOURCE_REMOVE;
}

void PaintedArea::cancel_shrink() {
  if (shrink_timer_ != 0) g_source_remove(shrink_timer_);
  shrink_timer_ = 0;
}

void PaintedArea::apply(std::uint32_t height) {
  if (height == painted_) return;
  // Growing keeps the top of the old frame in place; only a shrink leaves the view empty for a frame.
  // A card opening during a hold is shown at once.
  if (height < painted_)
    hold_last_frame();
  else
    release_hold();
  painted_ = height;
  gtk_widget_set_size_request(GTK_WIDGET(window_.view()), static_cast<int>(window_width_),
                              static_cast<int>(height));
}

void PaintedArea::hold_last_frame() {
  // A resized web view draws nothing until its page has rendered at the new size: the window
  // keeps showing its last frame until then instead of flashing empty.
  GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(window_.gtk_window()));
  if (window == nullptr) return;
  if (thaw_timer_ == 0)
    gdk_window_freeze_updates(window);
  else
    g_source_remove(thaw_timer_);
  thaw_timer_ = g_timeout_add(kHoldMs, on_thaw, this);
}

void PaintedArea::release_hold() {
  if (thaw_timer_ == 0) return;
  g_source_remove(thaw_timer_);
  on_thaw(this);
}

gboolean PaintedArea::on_thaw(gpointer self) {
  auto* area = static_cast<PaintedArea*>(self);
  area->thaw_timer_ = 0;
  GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(area->window_.gtk_window()));
  if (window != nullptr) gdk_window_thaw_updates(window);
  return G_SOURCE_REMOVE;
}

}  // namespace ombrel::shell
