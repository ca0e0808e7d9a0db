/*
 * Works out where a window sits along a monitor's top edge, doing the coordinate sums in types
 * wider than int so that extreme inputs clamp instead of overflowing.
 */
#include "notch/placement.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ombrel {

int centred_window_x(std::int64_t monitor_width_px, double scale_factor, int window_width) {
  // Pixels become points before the window's width comes off: 3840 pixels at scale 2 with a 400
  // point window give (1920 - 400) * 0.5 = 760.
  const double centred =
      std::round((static_cast<double>(monitor_width_px) / scale_factor - window_width) * 0.5);
  // Converting an out-of-range double to int is undefined; clamp instead.
  if (std::isnan(centred)) return 0;
  if (centred >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (centred <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(centred);
}

WindowPosition top_centre_position(int origin_x, int origin_y, std::int64_t monitor_width_px,
                                   double scale_factor, int window_width) {
  const std::int64_t x =
      std::int64_t{origin_x} + centred_window_x(monitor_width_px, scale_factor, window_width);
  return WindowPosition{static_cast<int>(std::clamp<std::int64_t>(x, std::numeric_limits<int>::min(),
                                                                  std::numeric_limits<int>::max())),
                        origin_y};
}

int top_below_panels(int monitor_top, int monitor_height, int work_area_top) {
  const std::int64_t reserved = std::int64_t{work_area_top} - monitor_top;
  // On a monitor 1080 tall, a work area starting 30 below its top is accepted, while one starting
  // 540 or more below it is not.
  if (reserved <= 0 || reserved >= std::int64_t{monitor_height} / 2) return monitor_top;
  return work_area_top;
}

}  // namespace ombrel
