#include "notch/set_zone.hpp"

#include <algorithm>

#include "core/app_config.hpp"

namespace ombrel {

void set_zone(Zone& zone, std::uint32_t width, std::uint32_t height) {
  // Beyond the window the zone would hold the pointer anywhere near it, and the whole window, clear parts
  // included, would take every click meant for what lies below.
  constexpr WindowConfig window = main_window_config();
  // Relaxed is enough: the hover thread only needs each field's latest value, not their pairing.
  zone.width.store(std::min(width, static_cast<std::uint32_t>(window.width)), std::memory_order_relaxed);
  zone.height.store(std::min(height, static_cast<std::uint32_t>(window.height)), std::memory_order_relaxed);
  if (zone.on_change) zone.on_change();
}

}  // namespace ombrel
