#include "notch/set_zone.hpp"

namespace ombrel {

void set_zone(Zone& zone, std::uint32_t width, std::uint32_t height) {
  // Relaxed is enough: the hover thread only needs each field's latest value, not their pairing.
  zone.width.store(width, std::memory_order_relaxed);
  zone.height.store(height, std::memory_order_relaxed);
  if (zone.on_change) zone.on_change();
}

}  // namespace ombrel
