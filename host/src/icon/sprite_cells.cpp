/*
 * Reads the sprite's JSON into a fixed grid of cells showing the resting figure. Body rectangles
 * are written first and face pixels over them, so the order of the two loops decides what shows
 * where they overlap. Frame and colours replace the defaults only when the JSON has them. A
 * missing required member or a malformed colour throws, so no partial figure is returned.
 */
#include "icon/sprite_cells.hpp"

#include <stdexcept>
#include <string>

#include "core/json.hpp"
#include "tray/sprite_data.hpp"

namespace ombrel {

namespace {

void set_cell(SpriteCells& sprite, const Json& x, const Json& y, Cell cell) {
  const int cx = x.get<int>();
  const int cy = y.get<int>();
  // Sprite pixels outside the grid (overlay marks, walking feet) are simply not drawn.
  if (cx < 0 || cy < 0 || cx >= SpriteCells::columns || cy >= SpriteCells::rows) return;
  // Rows come first in the storage, hence y before x.
  sprite.cells.at(static_cast<std::size_t>(cy)).at(static_cast<std::size_t>(cx)) = cell;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  throw std::invalid_argument("sprite colour: not a hex digit");
}

// "#rgb" or "#rrggbb", as the style sheet writes them.
Rgb parse_color(const std::string& text) {
  const bool short_form = text.size() == 4;
  if (text.empty() || text[0] != '#' || (!short_form && text.size() != 7)) {
    throw std::invalid_argument("sprite colour: " + text);
  }
  // "#" sits at index 0, and the length check above keeps these indices inside the text. A short
  // digit times 17 doubles it: "8" gives 136, which is 0x88. In "#1a2b3c" channel 1 reads "2b", 2
  // * 16 + 11 = 43.
  auto channel = [&](int index) {
    if (short_form) return static_cast<std::uint8_t>(hex_digit(text[1 + index]) * 17);
    return static_cast<std::uint8_t>((hex_digit(text[1 + (2 * index)]) * 16) +
                                     hex_digit(text[2 + (2 * index)]));
  };
  return Rgb{channel(0), channel(1), channel(2)};
}

}  // namespace

Cell SpriteCells::at(int x, int y) const {
  // Answering empty outside the grid lets callers ask for neighbours of edge cells.
  if (x < 0 || y < 0 || x >= columns || y >= rows) return Cell::empty;
  return cells.at(static_cast<std::size_t>(y)).at(static_cast<std::size_t>(x));
}

SpriteCells sprite_cells_at_rest(std::string_view sprite_json) {
  const Json sprite = Json::parse(sprite_json);
  SpriteCells result;
  // Each rectangle is x, y, width, height: [2, 1, 3, 2] fills columns 2 to 4 of rows 1 and 2.
  for (const Json& rect : sprite.at("body")) {
    for (int dy = 0; dy < rect.at(3).get<int>(); ++dy) {
      for (int dx = 0; dx < rect.at(2).get<int>(); ++dx) {
        set_cell(result, rect.at(0).get<int>() + dx, rect.at(1).get<int>() + dy, Cell::body);
      }
    }
  }
  // The resting face is a list of part names, each looked up under "face" for its pixels; an
  // unknown name throws.
  for (const Json& part : sprite.at("faces").at("rest")) {
    for (const Json& pixel : sprite.at("face").at(part.get<std::string>())) {
      set_cell(result, pixel.at(0), pixel.at(1), Cell::face);
    }
  }
  if (const auto frame = sprite.find("frame"); frame != sprite.end()) {
    result.frame_x = frame->at("x").get<int>();
    result.frame_y = frame->at("y").get<int>();
    result.frame_width = frame->at("width").get<int>();
    result.frame_height = frame->at("height").get<int>();
  }
  if (const auto colors = sprite.find("colors"); colors != sprite.end()) {
    result.body_color = parse_color(colors->at("body").get<std::string>());
    result.face_color = parse_color(colors->at("face").get<std::string>());
  }
  return result;
}

// Parses the built-in JSON again on each call.
SpriteCells companion_at_rest() { return sprite_cells_at_rest(kSpriteDataJson); }

}  // namespace ombrel
