#pragma once

#include <cstdint>

namespace ombrel {

// What hangs below the shape and must stay drawn: the first-run hint under the collapsed shape and
// its bobbing, the side shadow's blur.
inline constexpr std::uint32_t kPaintedOverhang = 64;

// How much of the main window, from its top, the page needs painted while the shape is `zone_height`
// tall. Every repaint costs in proportion to the painted area, and the collapsed notch is a thin band
// at the top of a tall window.
std::uint32_t painted_height(std::uint32_t zone_height, std::uint32_t window_height);

}  // namespace ombrel
