#pragma once
// What the host paints in the collapsed notch's wings at one instant while the page rests: the companion's
// picture and the countdown's text, placed where the page would draw them (see notch/wing_timeline.hpp for
// how they change over time).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ombrel {

// In the window's points, from its top left.
struct WingRect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  bool operator==(const WingRect&) const = default;
};

struct WingColor {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  bool operator==(const WingColor&) const = default;
};

struct WingCompanion {
  WingRect box;  // the image's box; its width is the companion's size
  std::string body;
  std::vector<std::string> face;
  std::vector<std::string> overlay;
  double dx = 0;  // the glide's offset, in sprite pixels
  double dy = 0;
  double sx = 1;  // the breath's scale of body and face
  double sy = 1;
  double opacity = 1;
  bool operator==(const WingCompanion&) const = default;
};

struct WingCountdown {
  std::string text;
  double center_x = 0;  // the text is centred on it
  double baseline = 0;
  double font_size = 13;
  WingColor color{255, 255, 255};
  double opacity = 1;
  bool operator==(const WingCountdown&) const = default;
};

// The first-run hint under the shape: a line of text whose first glyph starts at `left`, moved down by `dy`.
struct WingHint {
  std::string text;
  std::string family;  // a CSS-style list of families, the first one installed wins
  double left = 0;
  double baseline = 0;
  double font_size = 9;
  double letter_spacing = 0;  // after every character, in points
  WingColor color;
  double opacity = 1;
  double dy = 0;
  bool operator==(const WingHint&) const = default;
};

struct WingScene {
  // The black shape, bottom corners rounded: cleared to black under the content, and nothing is
  // painted outside it.
  WingRect shape;
  double radius = 0;
  std::optional<WingCompanion> companion;
  std::optional<WingCountdown> countdown;
  std::optional<WingHint> hint;  // drawn outside the shape, over the transparent window
  bool operator==(const WingScene&) const = default;
};

// "#rrggbb".
std::optional<WingColor> parse_wing_color(std::string_view text);

}  // namespace ombrel
