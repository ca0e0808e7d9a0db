#include "notch/notch_outline.hpp"

#include <algorithm>
#include <cmath>

namespace ombrel {
namespace {

// The collapsed notch is as tall as the menu bar; a card is far taller than any menu bar.
constexpr std::uint32_t kTallestCollapsed = 64;
constexpr int kCollapsedRadius = 12;
constexpr int kCardRadius = 20;

// How far a circle of `radius` around a centre `radius` inside the edge stays from that edge on the row
// whose centre lies `depth` below the circle's centre row.
double corner_inset(double radius, double depth) {
  if (depth <= 0) return 0;
  if (depth >= radius) return radius;
  return radius - std::sqrt(radius * radius - depth * depth);
}

}  // namespace

int notch_corner_radius(std::uint32_t height) {
  return height > kTallestCollapsed ? kCardRadius : kCollapsedRadius;
}

std::vector<OutlineRect> notch_outline(std::uint32_t window_width, std::uint32_t width,
                                       std::uint32_t height) {
  std::vector<OutlineRect> rows;
  const double window = window_width;
  const double body_width = std::min<double>(width, window);
  const double left = (window - body_width) / 2;
  const double radius = std::min(
      {static_cast<double>(notch_corner_radius(height)), body_width / 2, static_cast<double>(height)});
  const double shoulder = kShoulderSize;
  for (std::uint32_t y = 0; y < height; ++y) {
    const double centre = y + 0.5;
    // The body's row, narrowed by the bottom corners.
    const double inset = corner_inset(radius, centre - (height - radius));
    double from = left + inset;
    double to = left + body_width - inset;
    // The shoulders' rows: black from the quarter disc's edge to the body.
    if (centre < shoulder) {
      const double reach = std::sqrt(shoulder * shoulder - (shoulder - centre) * (shoulder - centre));
      from = left - shoulder + reach;
      to = left + body_width + shoulder - reach;
    }
    const int x0 = std::max(0, static_cast<int>(std::lround(from)));
    const int x1 = std::min(static_cast<int>(window_width), static_cast<int>(std::lround(to)));
    if (x1 <= x0) continue;
    OutlineRect row{x0, static_cast<int>(y), x1 - x0, 1};
    if (!rows.empty() && rows.back().x == row.x && rows.back().width == row.width &&
        rows.back().y + rows.back().height == row.y) {
      ++rows.back().height;
    } else {
      rows.push_back(row);
    }
  }
  return rows;
}

}  // namespace ombrel
