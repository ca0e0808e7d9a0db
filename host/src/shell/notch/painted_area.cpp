#include "shell/notch/painted_area.hpp"

#include <gtk/gtk.h>

#include <string>

#include "notch/painted_height.hpp"
#include "shell/runtime/page_zoom.hpp"

namespace ombrel::shell {
namespace {

// Longer than the collapse spring, so a folding card is never cut off.
constexpr guint kShrinkDelayMs = 1000;
// The longest a shrunken view keeps its last frame when its page does not say it has drawn (a page
// that never draws again); a busy page answers as soon as it has.
constexpr guint kHoldMaxMs = 1500;
// Once the page has drawn, its frame still travels to this process: the held one stays that much longer.
constexpr guint kHandOverMs = 100;

// The page says when it has drawn at a height through a handler of a script world of its own, which the
// page's own scripts cannot reach.
constexpr const char* kProbeWorld = "ombrel-frame-probe";
constexpr const char* kFrameShown = "frameShown";

// Runs in the probe world: once the page has laid itself out at `height` and drawn two frames since,
// the view holds a frame of that size to show. Bounded, for a page whose size never comes.
std::string frame_probe(std::uint32_t height) {
  return "(() => { const height = " + std::to_string(height) +
         "; let frames = 0;"
         " const shown = () => window.webkit.messageHandlers.frameShown.postMessage(height);"
         " const step = () => {"
         "  if (window.innerHeight === height || ++frames > 120)"
         "   requestAnimationFrame(() => requestAnimationFrame(shown));"
         "  else requestAnimationFrame(step);"
         " };"
         " requestAnimationFrame(step); })();";
}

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
  gtk_widget_set_size_request(view, to_gdk_pixels(window_width), to_gdk_pixels(painted_));
  g_signal_connect_after(fixed, "draw", G_CALLBACK(on_draw_over), this);

  WebKitUserContentManager* manager = webkit_web_view_get_user_content_manager(window_.view());
  webkit_user_content_manager_register_script_message_handler_in_world(manager, kFrameShown, kProbeWorld);
  frame_shown_handler_ =
      g_signal_connect(manager, (std::string("script-message-received::") + kFrameShown).c_str(),
                       G_CALLBACK(on_frame_shown), this);
}

PaintedArea::~PaintedArea() {
  cancel_shrink();
  release_hold();
  WebKitUserContentManager* manager = webkit_web_view_get_user_content_manager(window_.view());
  g_signal_handler_disconnect(manager, frame_shown_handler_);
  webkit_user_content_manager_unregister_script_message_handler_in_world(manager, kFrameShown, kProbeWorld);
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
    hold_last_frame(height);
  else
    release_hold();
  painted_ = height;
  gtk_widget_set_size_request(GTK_WIDGET(window_.view()), to_gdk_pixels(window_width_),
                              to_gdk_pixels(height));
}

void PaintedArea::hold_last_frame(std::uint32_t height) {
  // A resized web view shows nothing until its page has rendered at the new size, and its page renders
  // only while the window draws: until the page says it has drawn, the window draws what it showed
  // before over the view (a fixed delay was too short for a busy page, and the notch blinked out).
  GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(window_.gtk_window()));
  if (window == nullptr) return;
  if (held_ == nullptr) {
    GdkPixbuf* shown =
        gdk_pixbuf_get_from_window(window, 0, 0, to_gdk_pixels(window_width_), to_gdk_pixels(height));
    if (shown == nullptr) return;
    held_ = gdk_cairo_surface_create_from_pixbuf(shown, gdk_window_get_scale_factor(window), window);
    g_object_unref(shown);
  }
  if (thaw_timer_ != 0) g_source_remove(thaw_timer_);
  thaw_timer_ = g_timeout_add(kHoldMaxMs, on_thaw, this);
  held_for_ = height;
  webkit_web_view_evaluate_javascript(window_.view(), frame_probe(height).c_str(), -1, kProbeWorld, nullptr,
                                      nullptr, nullptr, nullptr);
}

gboolean PaintedArea::on_draw_over(GtkWidget* /*fixed*/, cairo_t* cr, gpointer self) {
  auto* area = static_cast<PaintedArea*>(self);
  if (area->held_ == nullptr) return FALSE;
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, area->held_, 0, 0);
  cairo_rectangle(cr, 0, 0, to_gdk_pixels(area->window_width_), to_gdk_pixels(area->painted_));
  cairo_fill(cr);
  cairo_restore(cr);
  return FALSE;
}

void PaintedArea::on_frame_shown(WebKitUserContentManager* /*manager*/, WebKitJavascriptResult* result,
                                 gpointer self) {
  auto* area = static_cast<PaintedArea*>(self);
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  // An answer for an earlier, replaced hold does not end this one.
  if (!jsc_value_is_number(value) || jsc_value_to_double(value) != static_cast<double>(area->held_for_))
    return;
  area->held_for_ = 0;
  g_source_remove(area->thaw_timer_);
  area->thaw_timer_ = g_timeout_add(kHandOverMs, on_thaw, area);
}

void PaintedArea::release_hold() {
  if (thaw_timer_ == 0) return;
  g_source_remove(thaw_timer_);
  on_thaw(this);
}

gboolean PaintedArea::on_thaw(gpointer self) {
  auto* area = static_cast<PaintedArea*>(self);
  area->thaw_timer_ = 0;
  area->held_for_ = 0;
  if (area->held_ != nullptr) {
    cairo_surface_destroy(area->held_);
    area->held_ = nullptr;
    gtk_widget_queue_draw(GTK_WIDGET(area->window_.gtk_window()));
  }
  return G_SOURCE_REMOVE;
}

}  // namespace ombrel::shell
