#pragma once
// The companion at rest as cells of its sprite grid, read from the interface's sprite data: the one reader
// behind every picture of it the host draws (status item, application icons).

#include <array>
#include <cstdint>
#include <string_view>

#include "notch/wing_scene.hpp"

namespace ombrel {

enum class Cell : std::uint8_t { empty, body, face };

using Rgb = WingColor;

struct SpriteCells {
  static constexpr int columns = 20;
  static constexpr int rows = 16;
  std::array<std::array<Cell, columns>, rows> cells{};
  // The figure's box on the grid, as the sprite data states it.
  int frame_x = 0;
  int frame_y = 0;
  int frame_width = columns;
  int frame_height = rows;
  Rgb body_color{255, 255, 255};
  Rgb face_color{};

  // Cells outside the grid are empty.
  Cell at(int x, int y) const;
};

// Body rectangles with the resting face drawn over them; parts outside the grid are dropped. Throws on
// malformed data. The frame and colours keep their defaults where the data has none.
SpriteCells sprite_cells_at_rest(std::string_view sprite_json);

// The companion as the interface draws it (the sprite data compiled into the host).
SpriteCells companion_at_rest();

}  // namespace ombrel
