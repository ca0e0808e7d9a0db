#pragma once

#include <optional>

#include "core/json.hpp"

namespace ombrel {

// What the page needs to draw its collapsed shape, in logical points.
struct NotchGeometry {
  double menu_bar_height = 38;
  double notch_width = 190;
  bool has_notch = false;
};

// {"menuBarHeight", "notchWidth", "hasNotch"} in that order.
Json to_json(const NotchGeometry& geometry);

// A rectangle in logical points, y growing downwards.
struct ScreenRect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
};

// What a platform knows about the main screen. The work area is what remains once panels have reserved
// their edges; the inset and the two areas beside a camera housing are 0 where the platform has none.
// `notch_top` is where the notch window's top edge really is; nullopt: the screen's top.
struct ScreenMetrics {
  ScreenRect frame;
  ScreenRect work_area;
  double top_inset = 0;
  double top_left_area_width = 0;
  double top_right_area_width = 0;
  std::optional<double> notch_top;
};

// The menu bar is the gap between the notch's top and the work area's (38 or the inset when nothing
// reserved lies beside the notch: a notch the window manager keeps below a top panel hangs from it, with
// the panel's height nothing to do with its own); the notch is what lies between the two top areas, and
// only a screen with a top inset has one.
NotchGeometry geometry_from_screen(const ScreenMetrics& screen);

}  // namespace ombrel
