/*
 * Resizes the web view inside its window to follow the zone's height. Growth applies at once,
 * while a smaller height waits on a one-shot timer. Each new zone height cancels the pending
 * shrink, so only the latest one counts.
 */
#include "shell/painted_area.hpp"

#include <gtk/gtk.h>

#include "notch/painted_height.hpp"

namespace ombrel::shell {
namespace {

// Longer than the collapse spring, so a folding card is never cut off.
constexpr guint kShrinkDelayMs = 1000;

}  // namespace

PaintedArea::PaintedArea(WebWindow& window, std::uint32_t window_width, std::uint32_t window_height)
    : window_(window), window_width_(window_width), window_height_(window_height), painted_(window_height) {
  // A GtkFixed gives the view exactly its size request; the window itself keeps its size.
  GtkWidget* view = GTK_WIDGET(window_.view());
  GtkWidget* fixed = gtk_fixed_new();
  // Removal drops the container's reference, so this one keeps the view alive until the new parent
  // takes its own.
  g_object_ref(view);
  gtk_container_remove(GTK_CONTAINER(window_.gtk_window()), view);
  gtk_fixed_put(GTK_FIXED(fixed), view, 0, 0);
  g_object_unref(view);
  gtk_container_add(GTK_CONTAINER(window_.gtk_window()), fixed);
  gtk_widget_set_size_request(view, static_cast<int>(window_width), static_cast<int>(painted_));
}

PaintedArea::~PaintedArea() { cancel_shrink(); }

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
  // Returning G_SOURCE_REMOVE ends this source, so its id is cleared first; otherwise a later
  // cancel would remove a source that is gone.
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
  painted_ = height;
  gtk_widget_set_size_request(GTK_WIDGET(window_.view()), static_cast<int>(window_width_), static_cast<int>(height));
}

}  // namespace ombrel::shell
