#pragma once
// A gain that moves on the sample clock the way the ambient's automation moves: it holds the level
// reached, then ramps linearly or exponentially to a target and stays there.

#include <cstdint>

namespace ombrel {

// The quietest level an exponential ramp can start from or fall to (it can never reach 0).
inline constexpr double kGainFloor = 0.0001;

enum class RampShape { linear, exponential };

class GainRamp {
 public:
  explicit GainRamp(double level) : from_{level}, to_{level} {}

  double at(std::int64_t frame) const;
  // Drops what was scheduled, holds the level reached at `frame` (at least the floor) and moves
  // from there to `target`, reaching it at `end`.
  void ramp_to(std::int64_t frame, double target, std::int64_t end, RampShape shape);

 private:
  std::int64_t start_ = 0;
  std::int64_t end_ = 0;
  double from_;
  double to_;
  RampShape shape_ = RampShape::linear;
};

}  // namespace ombrel
