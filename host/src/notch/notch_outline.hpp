#pragma once
// The outline of the shape the page paints at the top centre of the notch window, for windows that must be
// cut to it (an X screen without a compositor shows a transparent window's empty parts as black).

#include <cstdint>
#include <vector>

namespace ombrel {

struct OutlineRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const OutlineRect&) const = default;
};

// The shoulders' size: the quarter discs that curve the body's sides out into the top edge.
inline constexpr int kShoulderSize = 10;

// The body's bottom corner radius for a shape `height` points tall: the collapsed notch's, or a card's.
int notch_corner_radius(std::uint32_t height);

// The body (`width` × `height`, centred in a window `window_width` wide, top corners square, bottom corners
// rounded) with its two shoulders, as rectangles one or more rows tall in window points, top to bottom.
// A pixel is in when its centre is inside the painted curve; nothing lies outside the window.
std::vector<OutlineRect> notch_outline(std::uint32_t window_width, std::uint32_t width, std::uint32_t height);

}  // namespace ombrel
