#pragma once
// The status item's picture: the companion at rest, black on transparent, drawn from the interface's own
// sprite data so the two cannot drift apart.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ombrel {

struct TrayIcon {
  static constexpr int width = 40;
  static constexpr int height = 32;
  std::vector<std::uint8_t> rgba;  // rows top to bottom, 4 bytes a pixel: red, green, blue, alpha

  // Where pixel (x, y) starts in `rgba`.
  static std::size_t offset(int x, int y) {
    return ((static_cast<std::size_t>(y) * width) + static_cast<std::size_t>(x)) * 4;
  }
  bool opaque(int x, int y) const { return rgba[offset(x, y) + 3] != 0; }
};

// Every pixel is (0, 0, 0, 255) or (0, 0, 0, 0); one sprite cell covers 2 × 2 pixels.
TrayIcon tray_icon();

// Draws from the sprite data given as JSON text (the interface's spriteData.json); throws on malformed data.
TrayIcon tray_icon_from(std::string_view sprite_json);

// The same picture as a symbolic SVG (one black rectangle per run of opaque pixels in a row), so panels
// that recolour symbolic icons draw it in their text colour.
std::string tray_icon_svg(const TrayIcon& icon);

}  // namespace ombrel
