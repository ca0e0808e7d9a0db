#include "shell/notch/wing_layer.hpp"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "shell/runtime/page_zoom.hpp"
#include "sprite/sprite_sheet.hpp"

namespace ombrel::shell {
namespace {

// The page's clock: keys are instants of the wall clock in milliseconds.
WallMs wall_ms() { return g_get_real_time() / 1000; }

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

// Where a picture lands, in points, so that a change redraws only that.
WingRect companion_bounds(const WingCompanion& picture, double scale) {
  int x0 = 0;
  int y0 = 0;
  int x1 = 0;
  int y1 = 0;
  bool any = false;
  for (const DeviceCell& cell : companion_cells(companion_sprite(), picture, scale)) {
    const SpriteRect& r = cell.rect;
    x0 = any ? std::min(x0, r.x) : r.x;
    y0 = any ? std::min(y0, r.y) : r.y;
    x1 = any ? std::max(x1, r.x + r.width) : r.x + r.width;
    y1 = any ? std::max(y1, r.y + r.height) : r.y + r.height;
    any = true;
  }
  if (!any) return picture.box;
  return WingRect{(x0 / scale) - 1, (y0 / scale) - 1, ((x1 - x0) / scale) + 2, ((y1 - y0) / scale) + 2};
}

// Generous: no figure of the timer's font is wider than its size, nor reaches further than its size
// above the baseline or half of it below.
WingRect countdown_bounds(const WingCountdown& text) {
  const double width = (text.font_size * static_cast<double>(std::max<std::size_t>(text.text.size(), 1))) + 4;
  return WingRect{text.center_x - (width / 2), text.baseline - (text.font_size * 1.25), width,
                  text.font_size * 2};
}

// Generous: a hint's glyphs are narrower than its size plus its spacing, and reach no further than one and a
// half sizes above the baseline or a size below it.
WingRect hint_bounds(const WingHint& hint) {
  const auto chars = static_cast<double>(g_utf8_strlen(hint.text.c_str(), -1));
  return WingRect{hint.left - hint.font_size, hint.baseline + hint.dy - (hint.font_size * 1.5),
                  (chars * (hint.font_size + hint.letter_spacing)) + (hint.font_size * 2),
                  hint.font_size * 2.5};
}

// The hint as placed, whatever its bob.
std::optional<WingHint> still(const std::optional<WingHint>& hint) {
  if (!hint) return std::nullopt;
  WingHint placed = *hint;
  placed.dy = 0;
  return placed;
}

// The shape less a one-pixel margin, bottom corners rounded, in whole rows of GDK pixels, `zoom` to a point:
// what the host paints, every pixel of it (black under the content). Around it the page's own anti-aliased
// edge, corners and shadow show through.
RegionPtr interior_of(const WingScene& scene, double zoom) {
  const WingRect& s = scene.shape;
  const int x0 = static_cast<int>(std::ceil(s.x * zoom)) + 1;
  const int x1 = static_cast<int>(std::floor((s.x + s.width) * zoom)) - 1;
  const int y0 = static_cast<int>(std::ceil(s.y * zoom));
  const int y1 = static_cast<int>(std::floor((s.y + s.height) * zoom)) - 1;
  RegionPtr region(cairo_region_create());
  if (x1 <= x0 || y1 <= y0) return region;
  const double r =
      std::clamp((scene.radius * zoom) - 1, 0.0, std::min((x1 - x0) / 2.0, static_cast<double>(y1 - y0)));
  for (int y = y0; y < y1; ++y) {
    // Rows below the corners' centres are narrowed to the arc at the row's middle.
    const double below = (y + 0.5) - (y1 - r);
    const double inset = below > 0 ? r - std::sqrt(std::max(0.0, (r * r) - (below * below))) : 0;
    const int left = x0 + static_cast<int>(std::ceil(inset));
    const int right = x1 - static_cast<int>(std::ceil(inset));
    if (right <= left) continue;
    const cairo_rectangle_int_t row{left, y, right - left, 1};
    cairo_region_union_rectangle(region.get(), &row);
  }
  return region;
}

void set_color(cairo_t* cr, const WingColor& color, double alpha) {
  cairo_set_source_rgba(cr, color.red / 255.0, color.green / 255.0, color.blue / 255.0, alpha);
}

}  // namespace

WingLayer::WingLayer(WebWindow& window, std::function<void()> ask_for_more)
    : notch_(GTK_WIDGET(window.gtk_window())),
      surface_(gtk_window_new(GTK_WINDOW_POPUP)),
      ask_for_more_(std::move(ask_for_more)) {
  // A window of its own above the notch, not a layer inside it: redrawing over a web view makes the view
  // draw again, which costs as much as the page's own repaint; a small window of plain Cairo costs next to
  // nothing, and the compositor blends it over the notch.
  GtkWindow* overlay = GTK_WINDOW(surface_);
  gtk_window_set_title(overlay, "Ombrel wings");
  gtk_window_set_accept_focus(overlay, FALSE);
  if (GdkVisual* rgba = gdk_screen_get_rgba_visual(gtk_widget_get_screen(surface_)); rgba != nullptr) {
    gtk_widget_set_visual(surface_, rgba);
  }
  gtk_widget_set_app_paintable(surface_, TRUE);
  // Pointer events go through to the notch underneath.
  cairo_region_t* nothing = cairo_region_create();
  gtk_widget_input_shape_combine_region(surface_, nothing);
  cairo_region_destroy(nothing);
  g_signal_connect(surface_, "draw", G_CALLBACK(on_draw), this);
}

WingLayer::~WingLayer() {
  if (step_ != 0) g_source_remove(step_);
  stop_fade();
  g_signal_handlers_disconnect_by_data(surface_, this);
  gtk_widget_destroy(surface_);
}

bool WingLayer::playable() const {
  return gdk_screen_is_composited(gtk_widget_get_screen(surface_)) != FALSE;
}

Result<void> WingLayer::play(std::optional<WingTimeline> timeline) {
  if (timeline && !font_) font_ = load_wing_font();
  if (timeline && !*font_) return font_->error();
  if (timeline) {
    player_.load(std::move(*timeline), wall_ms());
  } else {
    player_.stop();
  }
  step();
  return {};
}

void WingLayer::step() {
  if (step_ != 0) g_source_remove(step_);
  step_ = 0;
  const WallMs now = wall_ms();
  player_.advance(now);
  show(player_.scene());
  if (player_.take_refill(now) && ask_for_more_) ask_for_more_();
  wait_for_next_step();
}

void WingLayer::wait_for_next_step() {
  const auto next = player_.next_step();
  if (!next) return;
  // One shot, aimed at the key itself: a countdown's text changes on its second, not on a shared tick.
  const WallMs delay = std::max<WallMs>(*next - wall_ms(), 0);
  step_ = g_timeout_add_full(G_PRIORITY_DEFAULT, static_cast<guint>(std::min<WallMs>(delay, G_MAXINT)),
                             on_step, this, nullptr);
}

gboolean WingLayer::on_step(gpointer self) {
  auto* layer = static_cast<WingLayer*>(self);
  layer->step_ = 0;
  layer->step();
  return G_SOURCE_REMOVE;
}

void WingLayer::show(std::optional<WingScene> scene) {
  if (scene == scene_) return;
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
}

void WingLayer::invalidate_changes(const std::optional<WingScene>& before,
                                   const std::optional<WingScene>& after) {
  // Handing back: the notch underneath already shows the page's current picture.
  if (!after) {
    gtk_widget_hide(surface_);
    interior_.reset();
    return;
  }
  if (!before || before->shape != after->shape || before->radius != after->radius ||
      still(before->hint) != still(after->hint)) {
    interior_ = interior_of(*after, page_zoom());
    place(*after);
    return;
  }
  const double scale = pixels_per_point();
  if (before->companion != after->companion) {
    if (before->companion) invalidate(companion_bounds(*before->companion, scale));
    if (after->companion) invalidate(companion_bounds(*after->companion, scale));
  }
  if (before->countdown != after->countdown) {
    if (before->countdown) invalidate(countdown_bounds(*before->countdown));
    if (after->countdown) invalidate(countdown_bounds(*after->countdown));
  }
  if (before->hint != after->hint) {
    // The hint lies outside the shape, where nothing else is painted.
    if (before->hint) invalidate(hint_bounds(*before->hint), false);
    if (after->hint) invalidate(hint_bounds(*after->hint), false);
  }
}

void WingLayer::follow_notch() {
  if (scene_ && gtk_widget_get_visible(surface_)) place(*scene_);
}

void WingLayer::place(const WingScene& scene) {
  GdkWindow* notch = gtk_widget_get_window(notch_);
  if (notch == nullptr) return;
  int x = 0;
  int y = 0;
  gdk_window_get_origin(notch, &x, &y);
  // The shape, and the hint under it through the whole of its bob.
  double left = scene.shape.x;
  double top = scene.shape.y;
  double right = scene.shape.x + scene.shape.width;
  double bottom = scene.shape.y + scene.shape.height;
  if (const auto hint = still(scene.hint)) {
    const WingRect box = hint_bounds(*hint);
    left = std::min(left, box.x);
    right = std::max(right, box.x + box.width);
    bottom = std::max(bottom, box.y + box.height + (hint->font_size * 2));
  }
  const double zoom = page_zoom();
  origin_x_ = static_cast<int>(std::floor(left * zoom));
  origin_y_ = static_cast<int>(std::floor(top * zoom));
  const int width = static_cast<int>(std::ceil(right * zoom)) - origin_x_;
  const int height = static_cast<int>(std::ceil(bottom * zoom)) - origin_y_;
  GtkWindow* overlay = GTK_WINDOW(surface_);
  gtk_window_resize(overlay, std::max(width, 1), std::max(height, 1));
  gtk_widget_set_size_request(surface_, std::max(width, 1), std::max(height, 1));
  gtk_window_move(overlay, x + origin_x_, y + origin_y_);
  gtk_widget_queue_draw(surface_);
  gtk_widget_show(surface_);
  if (GdkWindow* own = gtk_widget_get_window(surface_); own != nullptr) gdk_window_raise(own);
}

void WingLayer::invalidate(const WingRect& rect, bool in_shape) {
  if (!interior_) return;
  const double zoom = page_zoom();
  const int x = static_cast<int>(std::floor(rect.x * zoom));
  const int y = static_cast<int>(std::floor(rect.y * zoom));
  const int right = static_cast<int>(std::ceil((rect.x + rect.width) * zoom));
  const int bottom = static_cast<int>(std::ceil((rect.y + rect.height) * zoom));
  const cairo_rectangle_int_t box{x, y, right - x, bottom - y};
  RegionPtr region(cairo_region_create_rectangle(&box));
  if (in_shape) cairo_region_intersect(region.get(), interior_.get());
  cairo_region_translate(region.get(), -origin_x_, -origin_y_);
  gtk_widget_queue_draw_region(surface_, region.get());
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

double WingLayer::pixels_per_point() const { return gtk_widget_get_scale_factor(surface_) * page_zoom(); }

double WingLayer::companion_opacity() const {
  if (tick_ == 0) return fade_to_;
  const double t = static_cast<double>(g_get_monotonic_time() - fade_start_us_) / kFadeUs;
  if (t >= 1) return fade_to_;
  return fade_from_ + ((fade_to_ - fade_from_) * css_ease(std::max(t, 0.0)));
}

gboolean WingLayer::on_tick(GtkWidget*, GdkFrameClock*, gpointer self) {
  auto* layer = static_cast<WingLayer*>(self);
  if (layer->scene_ && layer->scene_->companion) {
    layer->invalidate(companion_bounds(*layer->scene_->companion, layer->pixels_per_point()));
  }
  if (static_cast<double>(g_get_monotonic_time() - layer->fade_start_us_) < kFadeUs) return G_SOURCE_CONTINUE;
  layer->tick_ = 0;
  layer->fade_from_ = layer->fade_to_;
  return G_SOURCE_REMOVE;
}

gboolean WingLayer::on_draw(GtkWidget*, cairo_t* cr, gpointer self) {
  static_cast<WingLayer*>(self)->draw(cr);
  return TRUE;
}

void WingLayer::draw(cairo_t* cr) {
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgba(cr, 0, 0, 0, 0);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  if (!scene_ || !interior_) {
    cairo_restore(cr);
    return;
  }
  cairo_translate(cr, -origin_x_, -origin_y_);
  gdk_cairo_region(cr, interior_.get());
  cairo_clip(cr);
  // Whatever the page last drew in the shape is covered, wherever its companion stood.
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_paint(cr);
  // The scene is in the page's points.
  cairo_scale(cr, page_zoom(), page_zoom());
  if (scene_->companion) draw_companion(cr, *scene_->companion);
  if (scene_->countdown) draw_countdown(cr, *scene_->countdown);
  cairo_restore(cr);
  if (scene_->hint) {
    cairo_save(cr);
    cairo_translate(cr, -origin_x_, -origin_y_);
    cairo_scale(cr, page_zoom(), page_zoom());
    draw_hint(cr, *scene_->hint);
    cairo_restore(cr);
  }
}

void WingLayer::draw_companion(cairo_t* cr, const WingCompanion& picture) {
  const double scale = pixels_per_point();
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

namespace {

struct TextLook {
  const char* family;
  PangoWeight weight;
  double size;
  double spacing;        // points after every letter
  const char* features;  // OpenType features, or null
  // The page places an installed font's letters on whole pixels, a web font's where they fall.
  bool whole_advances;
};

// A line of text laid out as the page lays it out: unhinted outlines, grey anti-aliasing.
platform::GObjectPtr<PangoLayout> page_like_layout(cairo_t* cr, PangoFontMap* map, const TextLook& look,
                                                   const std::string& text) {
  platform::GObjectPtr<PangoContext> context(pango_font_map_create_context(map));
  pango_cairo_update_context(cr, context.get());
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options,
                                      look.whole_advances ? CAIRO_HINT_METRICS_ON : CAIRO_HINT_METRICS_OFF);
  pango_cairo_context_set_font_options(context.get(), options);
  cairo_font_options_destroy(options);
  pango_context_set_round_glyph_positions(context.get(), look.whole_advances ? TRUE : FALSE);

  platform::GObjectPtr<PangoLayout> layout(pango_layout_new(context.get()));
  PangoFontDescription* description = pango_font_description_new();
  pango_font_description_set_family(description, look.family);
  pango_font_description_set_weight(description, look.weight);
  pango_font_description_set_absolute_size(description, look.size * PANGO_SCALE);
  pango_layout_set_font_description(layout.get(), description);
  pango_font_description_free(description);
  PangoAttrList* attributes = pango_attr_list_new();
  if (look.features != nullptr)
    pango_attr_list_insert(attributes, pango_attr_font_features_new(look.features));
  pango_attr_list_insert(attributes,
                         pango_attr_letter_spacing_new(static_cast<int>(look.spacing * PANGO_SCALE)));
  pango_layout_set_attributes(layout.get(), attributes);
  pango_attr_list_unref(attributes);
  pango_layout_set_text(layout.get(), text.c_str(), -1);
  return layout;
}

// The families of a CSS list, unquoted: Pango takes them comma-separated.
std::string pango_families(const std::string& css) {
  std::string out;
  for (const char c : css) {
    if (c != '"' && c != '\'') out += c;
  }
  return out;
}

}  // namespace

void WingLayer::draw_countdown(cairo_t* cr, const WingCountdown& text) {
  const WingFont& font = font_->value();
  // Tabular figures and a hundredth of an em between letters, as the page's timer text.
  const auto layout = page_like_layout(cr, font.map.get(),
                                       TextLook{font.family.c_str(), PANGO_WEIGHT_MEDIUM, text.font_size,
                                                text.font_size * 0.01, "tnum", false},
                                       text.text);

  PangoRectangle logical{};
  pango_layout_get_extents(layout.get(), nullptr, &logical);
  const double width = static_cast<double>(logical.width) / PANGO_SCALE;
  const double baseline = static_cast<double>(pango_layout_get_baseline(layout.get())) / PANGO_SCALE;
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_GRAY);
  set_color(cr, text.color, text.opacity);
  // The page starts a line of text on a whole device pixel.
  const double scale = pixels_per_point();
  const double left = std::floor(((text.center_x - (width / 2)) * scale) + 0.5) / scale;
  cairo_move_to(cr, left, text.baseline - baseline);
  pango_cairo_show_layout(cr, layout.get());
}

void WingLayer::draw_hint(cairo_t* cr, const WingHint& hint) {
  const double scale = pixels_per_point();
  // A bob of whole device pixels moves the letters' pixels as they are; any other is drawn afresh.
  if (const double shift = hint.dy * scale; shift != std::round(shift)) {
    paint_hint_letters(cr, hint);
    return;
  }
  const WingHint rest = *still(hint);
  if (!hint_picture_ || hint_picture_->look != rest || hint_picture_->scale != scale) {
    const WingRect box = hint_bounds(rest);
    const int x0 = static_cast<int>(std::floor(box.x * scale));
    const int y0 = static_cast<int>(std::floor(box.y * scale));
    const int x1 = static_cast<int>(std::ceil((box.x + box.width) * scale));
    const int y1 = static_cast<int>(std::ceil((box.y + box.height) * scale));
    SurfacePtr letters(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(x1 - x0, 1), std::max(y1 - y0, 1)));
    cairo_surface_set_device_scale(letters.get(), scale, scale);
    cairo_t* paint = cairo_create(letters.get());
    cairo_translate(paint, -x0 / scale, -y0 / scale);
    paint_hint_letters(paint, rest);
    cairo_destroy(paint);
    hint_picture_ = HintPicture{rest, scale, std::move(letters), x0 / scale, y0 / scale};
  }
  cairo_set_source_surface(cr, hint_picture_->letters.get(), hint_picture_->x, hint_picture_->y + hint.dy);
  cairo_paint(cr);
}

void WingLayer::paint_hint_letters(cairo_t* cr, const WingHint& hint) {
  const std::string families = pango_families(hint.family);
  const auto layout = page_like_layout(
      cr, pango_cairo_font_map_get_default(),
      TextLook{families.c_str(), PANGO_WEIGHT_NORMAL, hint.font_size, hint.letter_spacing, nullptr, true},
      hint.text);
  const double baseline = static_cast<double>(pango_layout_get_baseline(layout.get())) / PANGO_SCALE;
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_GRAY);
  set_color(cr, hint.color, hint.opacity);
  // The page puts an installed font's line on whole pixels, its baseline on the pixel row below.
  const double scale = pixels_per_point();
  const double left = std::round(hint.left * scale) / scale;
  const double line = std::ceil((hint.baseline + hint.dy) * scale) / scale;
  cairo_move_to(cr, left, line - baseline);
  pango_cairo_show_layout(cr, layout.get());
}

}  // namespace ombrel::shell
