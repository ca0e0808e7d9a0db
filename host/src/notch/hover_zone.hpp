#pragma once

#include <cstdint>

namespace ombrel {

// Whether the pointer at (x, y), in points from the main display's top-left corner, lies in a zone of
// `width` × `height` centred on a display `screen_width` wide and hanging from its top edge. Every bound is
// inclusive, so a zone of width 0 still holds the display's middle column.
bool zone_contains(double screen_width, std::uint32_t width, std::uint32_t height, double x, double y);

}  // namespace ombrel
