#include "shell/notch/wing_layer.hpp"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

#include "notch/wing_sprite.hpp"

namespace ombrel::shell {
namespace {

// The page eases a mood's opacity over this long (CSS "ease").
constexpr double kFadeUs = 300000;

double bezier(double u, double p1, double p2) {
  return (3 * u * (1 - u) * (1 - u) * p1) + (3 * u * u * (1 - u) * p2) + (u * u * u);
}

// CSS ease, cubic-bezier(0.25, 0.1, 0.25, 1), at time t in [0, 1].
double css_ease(double t) {
  double lo = 0;
  double hi = 1;
  for (int i = 0; i < 30; ++i) {
    const double mid = (lo + hi) / 2;
    (bezier(mid, 0.25, 0.25) < t ? lo : hi) = mid;
  }
  return bezier((lo + hi) / 2, 0.1, 1);
}

// The wing the point lies in; the whole shape when none holds it.
WingRect wing_at(const WingScene& scene, double x) {
  for (const WingRect& wing : scene.wings) {
    if (x >= wing.x && x <= wing.x + wing.width) return wing;
  }
  return scene.shape;
}

double companion_center(const WingCompanion& picture) { return picture.box.x + (picture.box.width / 2); }

// The shape less a one-pixel margin, bottom corners rounded: the page's own anti-aliased edge is
// never painted over.
void clip_to_shape(cairo_t* cr, const WingScene& scene) {
  const WingRect& s = scene.shape;
  const double x0 = s.x + 1;
  const double x1 = s.x + s.width - 1;
  const double y0 = s.y;
  const double y1 = s.y + s.height - 1;
  const double r = std::clamp(scene.radius - 1, 0.0, std::min((x1 - x0) / 2, y1 - y0));
  cairo_new_path(cr);
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y0);
  cairo_line_to(cr, x1, y1 - r);
  cairo_arc(cr, x1 - r, y1 - r, r, 0, M_PI / 2);
  cairo_line_to(cr, x0 + r, y1);
  cairo_arc(cr, x0 + r, y1 - r, r, M_PI / 2, M_PI);
  cairo_close_path(cr);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_clip(cr);
}

void set_color(cairo_t* cr, const WingColor& color, double alpha) {
  cairo_set_source_rgba(cr, color.red / 255.0, color.green / 255.0, color.blue / 255.0, alpha);
}

}  // namespace

WingLayer::WingLayer(WebWindow& window) : surface_(gtk_widget_get_parent(GTK_WIDGET(window.view()))) {
  g_signal_connect_after(surface_, "draw", G_CALLBACK(on_draw), this);
}

WingLayer::~WingLayer() {
  stop_fade();
  g_signal_handlers_disconnect_by_data(surface_, this);
}

Result<void> WingLayer::paint(std::optional<WingScene> scene) {
  if (scene && !font_) font_ = load_wing_font();
  if (scene && !*font_) return font_->error();
  if (scene == scene_) return {};
  if (scene && scene_ && scene->companion && scene_->companion &&
      scene->companion->opacity != scene_->companion->opacity) {
    start_fade(companion_opacity(), scene->companion->opacity);
  } else if (!scene || !scene->companion) {
    stop_fade();
  } else if (!scene_ || !scene_->companion) {
    stop_fade();
    fade_to_ = scene->companion->opacity;
  }
  invalidate_changes(scene_, scene);
  scene_ = std::move(scene);
  return {};
}

void WingLayer::invalidate_changes(const std::optional<WingScene>& before,
                                   const std::optional<WingScene>& after) {
  if (!before || !after || before->shape != after->shape || before->radius != after->radius ||
      before->wings != after->wings) {
    for (const auto* scene : {&before, &after}) {
      if (!*scene) continue;
      for (const WingRect& wing : (*scene)->wings) invalidate(wing);
    }
    return;
  }
  if (before->companion != after->companion) {
    if (before->companion) invalidate(wing_at(*before, companion_center(*before->companion)));
    if (after->companion) invalidate(wing_at(*after, companion_center(*after->companion)));
  }
  if (before->countdown != after->countdown) {
    if (before->countdown) invalidate(wing_at(*before, before->countdown->center_x));
    if (after->countdown) invalidate(wing_at(*after, after->countdown->center_x));
  }
}

void WingLayer::invalidate(const WingRect& rect) {
  const int x = static_cast<int>(std::floor(rect.x));
  const int y = static_cast<int>(std::floor(rect.y));
  const int right = static_cast<int>(std::ceil(rect.x + rect.width));
  const int bottom = static_cast<int>(std::ceil(rect.y + rect.height));
  gtk_widget_queue_draw_area(surface_, x, y, right - x, bottom - y);
}

void WingLayer::start_fade(double from, double to) {
  fade_from_ = from;
  fade_to_ = to;
  fade_start_us_ = g_get_monotonic_time();
  if (tick_ == 0) tick_ = gtk_widget_add_tick_callback(surface_, on_tick, this, nullptr);
}

void WingLayer::stop_fade() {
  if (tick_ != 0) gtk_widget_remove_tick_callback(surface_, tick_);
  tick_ = 0;
  fade_from_ = fade_to_;
}

double WingLayer::companion_opacity() const {
  if (tick_ == 0) return fade_to_;
  const double t = static_cast<double>(g_get_monotonic_time() - fade_start_us_) / kFadeUs;
  if (t >= 1) return fade_to_;
  return fade_from_ + ((fade_to_ - fade_from_) * css_ease(std::max(t, 0.0)));
}

gboolean WingLayer::on_tick(GtkWidget*, GdkFrameClock*, gpointer self) {
  auto* layer = static_cast<WingLayer*>(self);
  if (layer->scene_ && layer->scene_->companion) {
    layer->invalidate(wing_at(*layer->scene_, companion_center(*layer->scene_->companion)));
  }
  if (static_cast<double>(g_get_monotonic_time() - layer->fade_start_us_) < kFadeUs) return G_SOURCE_CONTINUE;
  layer->tick_ = 0;
  layer->fade_from_ = layer->fade_to_;
  return G_SOURCE_REMOVE;
}

gboolean WingLayer::on_draw(GtkWidget*, cairo_t* cr, gpointer self) {
  static_cast<WingLayer*>(self)->draw(cr);
  return FALSE;
}

void WingLayer::draw(cairo_t* cr) {
  if (!scene_) return;
  cairo_save(cr);
  clip_to_shape(cr, *scene_);
  cairo_set_source_rgb(cr, 0, 0, 0);
  for (const WingRect& wing : scene_->wings) cairo_rectangle(cr, wing.x, wing.y, wing.width, wing.height);
  cairo_fill(cr);
  if (scene_->companion) draw_companion(cr, *scene_->companion);
  if (scene_->countdown) draw_countdown(cr, *scene_->countdown);
  cairo_restore(cr);
}

void WingLayer::draw_companion(cairo_t* cr, const WingCompanion& picture) {
  const double scale = gtk_widget_get_scale_factor(surface_);
  const double opacity = companion_opacity();
  cairo_save(cr);
  cairo_scale(cr, 1 / scale, 1 / scale);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_push_group(cr);
  for (const DeviceCell& cell : companion_cells(companion_sprite(), picture, scale)) {
    set_color(cr, cell.color, 1);
    cairo_rectangle(cr, cell.rect.x, cell.rect.y, cell.rect.width, cell.rect.height);
    cairo_fill(cr);
  }
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, opacity);
  cairo_restore(cr);
}

void WingLayer::draw_countdown(cairo_t* cr, const WingCountdown& text) {
  const WingFont& font = font_->value();
  platform::GObjectPtr<PangoContext> context(pango_font_map_create_context(font.map.get()));
  pango_cairo_update_context(cr, context.get());
  // Unhinted, grey anti-aliasing, positions kept fractional: as the page draws its text.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  pango_cairo_context_set_font_options(context.get(), options);
  cairo_font_options_destroy(options);
  pango_context_set_round_glyph_positions(context.get(), FALSE);

  platform::GObjectPtr<PangoLayout> layout(pango_layout_new(context.get()));
  PangoFontDescription* description = pango_font_description_new();
  pango_font_description_set_family(description, font.family.c_str());
  pango_font_description_set_weight(description, PANGO_WEIGHT_MEDIUM);
  pango_font_description_set_absolute_size(description, text.font_size * PANGO_SCALE);
  pango_layout_set_font_description(layout.get(), description);
  pango_font_description_free(description);
  // Tabular figures and a hundredth of an em between letters, as the page's timer text.
  PangoAttrList* attributes = pango_attr_list_new();
  pango_attr_list_insert(attributes, pango_attr_font_features_new("tnum"));
  pango_attr_list_insert(
      attributes, pango_attr_letter_spacing_new(static_cast<int>(text.font_size * 0.01 * PANGO_SCALE)));
  pango_layout_set_attributes(layout.get(), attributes);
  pango_attr_list_unref(attributes);
  pango_layout_set_text(layout.get(), text.text.c_str(), -1);

  PangoRectangle logical{};
  pango_layout_get_extents(layout.get(), nullptr, &logical);
  const double width = static_cast<double>(logical.width) / PANGO_SCALE;
  const double baseline = static_cast<double>(pango_layout_get_baseline(layout.get())) / PANGO_SCALE;
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_GRAY);
  set_color(cr, text.color, text.opacity);
  cairo_move_to(cr, text.center_x - (width / 2), text.baseline - baseline);
  pango_cairo_show_layout(cr, layout.get());
}

}  // namespace ombrel::shell
