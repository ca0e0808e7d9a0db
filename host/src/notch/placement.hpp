#pragma once

#include <cstdint>

namespace ombrel {

// Logical x that centres a window of `window_width` points on a monitor `monitor_width_px` physical pixels
// wide. Halves round away from zero; results beyond the range of int saturate.
int centred_window_x(std::int64_t monitor_width_px, double scale_factor, int window_width);

struct WindowPosition {
  int x;
  int y;
  bool operator==(const WindowPosition&) const = default;
};

// Where a window of `window_width` points sits at the top centre of a monitor whose top-left corner is
// at (`origin_x`, `origin_y`) points on the whole desktop (not 0,0 when another monitor lies to its left
// or above it). Results beyond the range of int saturate.
WindowPosition top_centre_position(int origin_x, int origin_y, std::int64_t monitor_width_px,
                                   double scale_factor, int window_width);

// The top of the notch window on a monitor starting at `monitor_top` and `monitor_height` tall whose
// work area starts at `work_area_top`: right below the panels that reserve the monitor's top edge, as the
// window manager keeps ordinary windows; the monitor's own top when the work area says nothing sensible
// (it starts above the monitor, or in its lower half).
int top_below_panels(int monitor_top, int monitor_height, int work_area_top);

}  // namespace ombrel
