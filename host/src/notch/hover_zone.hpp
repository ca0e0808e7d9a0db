#pragma once

#include <cstdint>

#include "notch/zone.hpp"

namespace ombrel {

// Whether the pointer at (x, y), in points on the whole desktop, lies in a zone of `width` × `height`
// centred on `anchor` and hanging from it. Every bound is inclusive, so a zone of width 0 still holds the
// anchor's column.
bool zone_contains(ZoneAnchor anchor, std::uint32_t width, std::uint32_t height, double x, double y);

}  // namespace ombrel
