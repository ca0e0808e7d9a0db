/*
 * Computes the gain at a frame from one stored ramp; starting another reads the level reached,
 * then overwrites it.
 */
#include "sound/gain_ramp.hpp"

#include <algorithm>
#include <cmath>

namespace ombrel {

double GainRamp::at(std::int64_t frame) const {
  // Tested first, so a ramp of zero length answers its target and the division below never meets
  // zero.
  if (frame >= end_) return to_;
  if (frame <= start_) return from_;
  const double t = static_cast<double>(frame - start_) / static_cast<double>(end_ - start_);
  if (shape_ == RampShape::linear) return from_ + (to_ - from_) * t;
  return from_ * std::pow(to_ / from_, t);
}

void GainRamp::ramp_to(std::int64_t frame, double target, std::int64_t end, RampShape shape) {
  const double held = std::max(kGainFloor, at(frame));
  if (shape == RampShape::exponential) target = std::max(kGainFloor, target);
  start_ = frame;
  end_ = std::max(frame, end);
  from_ = held;
  to_ = target;
  shape_ = shape;
}

}  // namespace ombrel
