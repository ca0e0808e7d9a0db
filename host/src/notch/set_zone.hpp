#pragma once

#include <cstdint>

#include "notch/zone.hpp"

namespace ombrel {

// Stores the page's shape size as the hover zone: width first, then height, each at most the main
// window's own.
void set_zone(Zone& zone, std::uint32_t width, std::uint32_t height);

}  // namespace ombrel
