#pragma once
// Plays the collapsed notch's wings over the main window's resting page, in a small click-through window
// of its own: the page sends what to show over a horizon (see notch/wing_timeline.hpp) and sleeps; one
// one-shot timer waits for the next key, and a change costs one small Cairo redraw instead of a repaint of
// the web view and a message from the page.

#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <optional>

#include "core/result.hpp"
#include "notch/wing_player.hpp"
#include "shell/notch/wing_font.hpp"
#include "shell/runtime/web_window.hpp"

namespace ombrel::shell {

struct RegionFree {
  void operator()(cairo_region_t* region) const { cairo_region_destroy(region); }
};
using RegionPtr = std::unique_ptr<cairo_region_t, RegionFree>;

struct SurfaceFree {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceFree>;

class WingLayer {
 public:
  // Draws over `window`, the notch; `ask_for_more` runs when the horizon is about to run out.
  WingLayer(WebWindow& window, std::function<void()> ask_for_more);
  ~WingLayer();
  WingLayer(const WingLayer&) = delete;
  WingLayer& operator=(const WingLayer&) = delete;

  // Whether the wings can be played here: over a compositor, which blends the layer with the notch.
  bool playable() const;
  // From now on, in place of what played before; nullopt stops, and the page's own drawing shows again.
  Result<void> play(std::optional<WingTimeline> timeline);
  // After the notch window has moved: what shows goes with it.
  void follow_notch();

 private:
  static gboolean on_draw(GtkWidget* widget, cairo_t* cr, gpointer self);
  static gboolean on_tick(GtkWidget* widget, GdkFrameClock* clock, gpointer self);
  static gboolean on_step(gpointer self);

  // Shows the player's scene as of `now`, repainting only what changed, and waits for the next step.
  void step();
  void wait_for_next_step();
  void show(std::optional<WingScene> scene);
  void invalidate_changes(const std::optional<WingScene>& before, const std::optional<WingScene>& after);
  // Within the shape's interior only, unless `in_shape` is false.
  void invalidate(const WingRect& rect, bool in_shape = true);
  // Puts the window over the scene's shape and shows it.
  void place(const WingScene& scene);
  void start_fade(double from, double to);
  void stop_fade();
  double companion_opacity() const;
  // Device pixels to one of the scene's points: GDK's window scale at the page's zoom.
  double pixels_per_point() const;
  void draw(cairo_t* cr);
  void draw_companion(cairo_t* cr, const WingCompanion& picture);
  void draw_countdown(cairo_t* cr, const WingCountdown& text);
  void draw_hint(cairo_t* cr, const WingHint& hint);
  void paint_hint_letters(cairo_t* cr, const WingHint& hint);

  GtkWidget* notch_;
  GtkWidget* surface_;  // the window the wings are drawn in, over the notch
  int origin_x_ = 0;    // where it stands in the notch window, in GDK pixels
  int origin_y_ = 0;
  std::function<void()> ask_for_more_;
  WingPlayer player_;
  guint step_ = 0;  // the one-shot timer aimed at the player's next step
  std::optional<WingScene> scene_;
  RegionPtr interior_;  // where the scene paints; see interior_of
  // The hint's letters laid out and drawn once, at rest: its bob moves them by whole device pixels.
  struct HintPicture {
    WingHint look;  // at rest
    double scale = 1;
    SurfacePtr letters;
    double x = 0;  // where the picture's corner stands, in points
    double y = 0;
  };
  std::optional<HintPicture> hint_picture_;
  std::optional<Result<WingFont>> font_;  // loaded on the first paint
  // The companion's opacity eases to a new mood's as the page's does.
  double fade_from_ = 1;
  double fade_to_ = 1;
  gint64 fade_start_us_ = 0;
  guint tick_ = 0;
};

}  // namespace ombrel::shell
