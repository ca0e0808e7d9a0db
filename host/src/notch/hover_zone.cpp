#include "notch/hover_zone.hpp"

namespace ombrel {

bool zone_contains(ZoneAnchor anchor, std::uint32_t width, std::uint32_t height, double x, double y) {
  const double left = anchor.centre_x - (width * 0.5);
  return x >= left && x <= left + width && y >= anchor.top && y <= anchor.top + height;
}

}  // namespace ombrel
