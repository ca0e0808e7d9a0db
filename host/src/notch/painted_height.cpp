#include "notch/painted_height.hpp"

#include <algorithm>

namespace ombrel {

std::uint32_t painted_height(std::uint32_t zone_height, std::uint32_t window_height) {
  // Compared before adding so a huge zone cannot wrap around.
  if (zone_height >= window_height || window_height - zone_height <= kPaintedOverhang) return window_height;
  return zone_height + kPaintedOverhang;
}

}  // namespace ombrel
