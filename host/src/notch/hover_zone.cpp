/*
 * Halves the leftover width to centre the zone: 200 on 1000 spans 400 to 600.
 */
#include "notch/hover_zone.hpp"

namespace ombrel {

bool zone_contains(double screen_width, std::uint32_t width, std::uint32_t height, double x, double y) {
  const double left = (screen_width - width) * 0.5;
  return x >= left && x <= left + width && y >= 0 && y <= height;
}

}  // namespace ombrel
