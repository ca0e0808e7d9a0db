#pragma once
// The companion as device-pixel rectangles, from the interface's own sprite data: the host paints the same
// cells the page would, rounded to whole device pixels the way the page's crisp-edged vector sprite is.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "notch/wing_scene.hpp"

namespace ombrel {

struct SpriteRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// The interface's sprite data, read once for every picture the host draws of the companion (the wings,
// the status item, the application icons).
struct SpriteSheet {
  SpriteRect frame{0, 0, 20, 16};  // the visible frame the image's box shows
  WingColor body_color{255, 255, 255};
  WingColor face_color;
  WingColor overlay_color{255, 255, 255};
  std::map<std::string, std::vector<SpriteRect>, std::less<>> bodies;
  std::map<std::string, std::vector<SpriteRect>, std::less<>> face;     // one-cell rects
  std::map<std::string, std::vector<SpriteRect>, std::less<>> overlay;  // one-cell rects
  std::map<std::string, std::vector<std::string>, std::less<>> faces;   // named faces: their parts
};

// Throws on malformed data; the frame, colours, body variants and overlay keep their defaults where the
// data has none.
SpriteSheet sprite_sheet_from(std::string_view sprite_json);
// The interface's sprite, compiled in.
const SpriteSheet& companion_sprite();

// Every name the picture uses is one the sprite has.
bool knows_parts(const SpriteSheet& sheet, const WingCompanion& picture);

struct DeviceCell {
  SpriteRect rect;  // device pixels of the window
  WingColor color;
};

// Body, then face (both breathing about the frame's bottom centre), then the overlay, in painting order;
// `scale` is device pixels per point. Empty cells are left out.
std::vector<DeviceCell> companion_cells(const SpriteSheet& sheet, const WingCompanion& picture, double scale);

}  // namespace ombrel
