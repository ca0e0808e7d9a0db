#pragma once
// Paints the collapsed notch's wings over the main window's resting page, in a small click-through window
// of its own: the page sends what to show (see notch/wing_scene.hpp) and stops repainting; a change then
// costs one small Cairo redraw instead of a repaint of the web view.

#include <gtk/gtk.h>

#include <memory>
#include <optional>

#include "core/result.hpp"
#include "notch/wing_scene.hpp"
#include "shell/notch/wing_font.hpp"
#include "shell/runtime/web_window.hpp"

namespace ombrel::shell {

struct RegionFree {
  void operator()(cairo_region_t* region) const { cairo_region_destroy(region); }
};
using RegionPtr = std::unique_ptr<cairo_region_t, RegionFree>;

class WingLayer {
 public:
  // Draws over `window`, the notch.
  explicit WingLayer(WebWindow& window);
  ~WingLayer();
  WingLayer(const WingLayer&) = delete;
  WingLayer& operator=(const WingLayer&) = delete;

  // From the next frame on; nullopt stops painting, and the page's own drawing shows again.
  Result<void> paint(std::optional<WingScene> scene);

 private:
  static gboolean on_draw(GtkWidget* widget, cairo_t* cr, gpointer self);
  static gboolean on_tick(GtkWidget* widget, GdkFrameClock* clock, gpointer self);

  void invalidate_changes(const std::optional<WingScene>& before, const std::optional<WingScene>& after);
  void invalidate(const WingRect& rect);
  // Puts the window over the scene's shape and shows it.
  void place(const WingScene& scene);
  void start_fade(double from, double to);
  void stop_fade();
  double companion_opacity() const;
  void draw(cairo_t* cr);
  void draw_companion(cairo_t* cr, const WingCompanion& picture);
  void draw_countdown(cairo_t* cr, const WingCountdown& text);

  GtkWidget* notch_;
  GtkWidget* surface_;  // the window the wings are drawn in, over the notch
  int origin_x_ = 0;    // where it stands in the notch window
  int origin_y_ = 0;
  std::optional<WingScene> scene_;
  RegionPtr interior_;                    // where the scene paints; see interior_of
  std::optional<Result<WingFont>> font_;  // loaded on the first paint
  // The companion's opacity eases to a new mood's as the page's does.
  double fade_from_ = 1;
  double fade_to_ = 1;
  gint64 fade_start_us_ = 0;
  guint tick_ = 0;
};

}  // namespace ombrel::shell
