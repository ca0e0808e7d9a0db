#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

namespace ombrel {

// The zone the program starts with: the collapsed notch on a screen without one.
inline constexpr std::uint32_t kInitialZoneWidth = 254;
inline constexpr std::uint32_t kInitialZoneHeight = 38;

// The middle of the top edge a zone hangs from, in points on the whole desktop, y growing downwards.
struct ZoneAnchor {
  double centre_x = 0;
  double top = 0;
  bool operator==(const ZoneAnchor&) const = default;
};

// The hover zone, in points. Shared with the hover thread without a lock: each field is atomic on its own,
// and a reader that sees a new width with an old height is corrected by its next sample.
struct Zone {
  std::atomic<std::uint32_t> width{kInitialZoneWidth};
  std::atomic<std::uint32_t> height{kInitialZoneHeight};
  // Where the zone hangs from, in points on the whole desktop: the middle of the notch window's top edge,
  // which a panel holding the top of the screen pushes down, and a change of screens moves.
  std::atomic<double> centre_x{0};
  std::atomic<double> top{0};
  // Called on the main thread after each change, so a sleeping hover watcher applies the new zone at once.
  // Installed once, on the main thread, before anything changes the zone.
  std::function<void()> on_change;

  ZoneAnchor anchor() const {
    return ZoneAnchor{centre_x.load(std::memory_order_relaxed), top.load(std::memory_order_relaxed)};
  }
};

}  // namespace ombrel
