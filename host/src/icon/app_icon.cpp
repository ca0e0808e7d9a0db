/*
 * Draws one figure made of cells in two ways, as RGBA pixels and as SVG text. Both start from the
 * box that leaves room for the outline and ask color_at about its cells, so the two pictures agree
 * on colours and outline. The pixel version maps each pixel back to a cell at a whole-number
 * scale, while the SVG keeps cells as its units.
 */
#include "icon/app_icon.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>

namespace ombrel {

namespace {

// The figure's box grown by the outline, in cells.
struct Box {
  // In grid coordinates; x and y become -1 when the frame starts at 0.
  int x, y, width, height;
};

Box outlined_box(const SpriteCells& sprite) {
  return Box{sprite.frame_x - 1, sprite.frame_y - 1, sprite.frame_width + 2, sprite.frame_height + 2};
}

// The colour of a cell of the outlined figure, or none where it is transparent.
std::optional<Rgb> color_at(const SpriteCells& sprite, int x, int y) {
  switch (sprite.at(x, y)) {
    case Cell::body:
      return sprite.body_color;
    case Cell::face:
      return sprite.face_color;
    case Cell::empty:
      break;
  }
  // Sides only, not corners: the outline follows the figure's steps as pixel art does.
  constexpr std::array<std::array<int, 2>, 4> kSides{{{-1, 0}, {1, 0}, {0, -1}, {0, 1}}};
  for (const auto& [dx, dy] : kSides) {
    // An empty cell inside the figure is coloured too if it touches a filled one. Neighbours
    // beyond the grid read as empty, so no bounds test is needed.
    if (sprite.at(x + dx, y + dy) != Cell::empty) return sprite.face_color;
  }
  return std::nullopt;
}

std::string hex(Rgb color) {
  // Room for "#", six digits and the terminating zero.
  std::array<char, 8> text{};
  std::snprintf(text.data(), text.size(), "#%02x%02x%02x", color.red, color.green, color.blue);
  return text.data();
}

}  // namespace

AppIcon app_icon(const SpriteCells& sprite, int size) {
  const Box box = outlined_box(sprite);
  // An 18 by 12 box at size 64 gives min(3, 5) = 3, so left is (64 - 54) / 2 = 5 and top is (64 -
  // 36) / 2 = 14.
  const int scale = std::max(1, std::min(size / box.width, size / box.height));
  const int left = (size - (box.width * scale)) / 2;
  const int top = (size - (box.height * scale)) / 2;

  AppIcon icon{size, {}};
  // The offset of the row after the last is the whole byte count, size * size * 4; zeros make
  // every pixel transparent to begin with.
  icon.rgba.assign(icon.offset(0, size), 0);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Integer division rounds toward zero, so without this test the pixels just left of or above
      // the box would repeat its first column or row.
      if (x < left || y < top) continue;
      const auto color = color_at(sprite, box.x + ((x - left) / scale), box.y + ((y - top) / scale));
      if (!color) continue;
      const std::size_t at = icon.offset(x, y);
      icon.rgba[at] = color->red;
      icon.rgba[at + 1] = color->green;
      icon.rgba[at + 2] = color->blue;
      icon.rgba[at + 3] = 255;
    }
  }
  return icon;
}

std::string app_icon_svg(const SpriteCells& sprite) {
  const Box box = outlined_box(sprite);
  const int side = std::max(box.width, box.height);
  // Centred in a square view box; half cells are fine in a vector picture.
  const double view_x = box.x - ((side - box.width) / 2.0);
  const double view_y = box.y - ((side - box.height) / 2.0);
  std::array<char, 64> view{};
  std::snprintf(view.data(), view.size(), "%g %g %d %d", view_x, view_y, side, side);
  std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox=")" +
                    std::string(view.data()) + R"(" shape-rendering="crispEdges">)";
  for (int y = box.y; y < box.y + box.height; ++y) {
    int x = box.x;
    while (x < box.x + box.width) {
      const auto color = color_at(sprite, x, y);
      const int start = x;
      while (x < box.x + box.width && color_at(sprite, x, y) == color) ++x;
      // `x` already stands past the run, which is at least one cell long, so skipping a
      // transparent one still moves the loop on.
      if (!color) continue;
      svg += R"(<rect x=")" + std::to_string(start) + R"(" y=")" + std::to_string(y) + R"(" width=")" +
             std::to_string(x - start) + R"(" height="1" fill=")" + hex(*color) + R"("/>)";
    }
  }
  svg += "</svg>\n";
  return svg;
}

}  // namespace ombrel
