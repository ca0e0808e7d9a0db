#pragma once
// The application's icon: the companion at rest in its own colours, ringed by a one-cell outline in its
// face colour so the white figure stays visible on light backgrounds too; square, transparent around it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sprite/sprite_cells.hpp"

namespace ombrel {

struct AppIcon {
  int size = 0;
  std::vector<std::uint8_t> rgba;  // rows top to bottom, 4 bytes a pixel, straight alpha

  std::size_t offset(int x, int y) const {
    return ((static_cast<std::size_t>(y) * static_cast<std::size_t>(size)) + static_cast<std::size_t>(x)) * 4;
  }
};

// Nearest-neighbour: every cell is a whole number of pixels square, the largest the outlined figure fits at
// (at least one, where the icon's edge then clips the outline), centred.
AppIcon app_icon(const SpriteCells& sprite, int size);

// The same figure as a scalable SVG, one rectangle per run of same-coloured cells in a row.
std::string app_icon_svg(const SpriteCells& sprite);

}  // namespace ombrel
