/*
 * Turns the sprite's resting cells into an RGBA picture, and such a picture into SVG text. Both
 * walk the pixels row by row and depend only on alpha: the drawing sets it for body cells, and the
 * SVG reads it back through `opaque`.
 */
#include "tray/tray_icon.hpp"

#include "sprite/sprite_cells.hpp"
#include "sprite/sprite_data.hpp"

namespace ombrel {

namespace {

constexpr int kCell = 2;  // pixels per sprite cell, each way
// 40 × 32 pixels at 2 per cell needs 20 × 16 cells; this keeps the divisions below within the
// sprite.
static_assert(TrayIcon::width == SpriteCells::columns * kCell &&
              TrayIcon::height == SpriteCells::rows * kCell);

}  // namespace

TrayIcon tray_icon_from(std::string_view sprite_json) {
  const SpriteCells sprite = sprite_cells_at_rest(sprite_json);
  // The face is cut out of the body: the panel's background shows through the eyes and mouth.
  TrayIcon icon;
  // The offset one row past the end is the buffer's size: 32 × 40 × 4 = 5120 bytes, all
  // transparent black.
  icon.rgba.assign(TrayIcon::offset(0, TrayIcon::height), 0);
  for (int y = 0; y < TrayIcon::height; ++y) {
    for (int x = 0; x < TrayIcon::width; ++x) {
      // Only alpha changes, so body pixels stay black.
      if (sprite.at(x / kCell, y / kCell) == Cell::body) icon.rgba[TrayIcon::offset(x, y) + 3] = 255;
    }
  }
  return icon;
}

TrayIcon tray_icon() { return tray_icon_from(kSpriteDataJson); }

std::string tray_icon_svg(const TrayIcon& icon) {
  const std::string w = std::to_string(TrayIcon::width);
  const std::string h = std::to_string(TrayIcon::height);
  std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width=")" + w + R"(" height=")" + h +
                    R"(" viewBox="0 0 )" + w + " " + h + R"(" shape-rendering="crispEdges">)";
  for (int y = 0; y < TrayIcon::height; ++y) {
    int x = 0;
    while (x < TrayIcon::width) {
      if (!icon.opaque(x, y)) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < TrayIcon::width && icon.opaque(x, y)) ++x;
      // Opaque pixels 4 to 9 give start 4, x 10 and width 6.
      svg += R"(<rect x=")" + std::to_string(start) + R"(" y=")" + std::to_string(y) + R"(" width=")" +
             std::to_string(x - start) + R"(" height="1" fill="#000000"/>)";
    }
  }
  svg += "</svg>\n";
  return svg;
}

}  // namespace ombrel
