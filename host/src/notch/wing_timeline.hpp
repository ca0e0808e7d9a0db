#pragma once
// What the collapsed notch's wings show over a stretch of time, sent by the page once per horizon while the
// shape rests: the companion as hold keyframes and the countdown as timed texts, each key holding until the
// next. The host only plays it; every rule of the companion and the timer stays in the page.

#include <cstdint>
#include <optional>
#include <vector>

#include "notch/wing_scene.hpp"

namespace ombrel {

// Milliseconds since the Unix epoch, the page's clock.
using WallMs = std::int64_t;

template <typename T>
struct WingKey {
  WallMs at = 0;  // shown from this instant until the next key's
  T value;
  bool operator==(const WingKey&) const = default;
};

struct WingTimeline {
  WingRect shape;
  double radius = 0;
  WallMs ends_at = 0;  // the horizon: no key is known beyond it
  // Each track in time order; its keys carry their place (the companion's box, the text's centre).
  std::vector<WingKey<WingCompanion>> companion;
  std::vector<WingKey<WingCountdown>> countdown;
  std::vector<WingKey<WingHint>> hint;
  bool operator==(const WingTimeline&) const = default;
};

}  // namespace ombrel
