/*
 * Starts, stops and glides one ambient at a time by sending edits to the mixer through the device.
 * Starting adds a silent ambient with its fade already running, then attaches generated noise,
 * cached samples or, once decoded, a recording. Both starting and stopping raise generation_,
 * which is how a late decode learns that its ambient is no longer wanted.
 */
#include "sound/ambient_engine.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

namespace ombrel {

namespace {

constexpr double kFadeInS = 2;
constexpr double kFadeOutS = 1.5;
// The fade plus a little, so a loop stops only once it is silent.
constexpr double kReleaseS = 1.7;
constexpr double kVolumeGlideS = 0.25;
constexpr double kLoopMarginS = 1;
constexpr int kNoiseSeconds = 4;

// std::clamp would hand NaN back unchanged, and it would then spread through the gains.
double clamp01(double value) { return std::isnan(value) ? 0 : std::clamp(value, 0.0, 1.0); }

}  // namespace

std::vector<float> leaky_noise(int rate, const std::function<double()>& random) {
  std::vector<float> data(static_cast<std::size_t>(kNoiseSeconds) * static_cast<std::size_t>(rate));
  double running = 0;
  for (float& sample : data) {
    const double white = random() * 2 - 1;
    // Keeps about 98% of the last value and adds about 2% of the new one: from 0, a draw of 0.75
    // gives white 0.5, running 0.0098 and a sample of 0.034.
    running = (running + 0.02 * white) / 1.02;
    sample = static_cast<float>(running * 3.5);
  }
  return data;
}

void AmbientEngine::play(const std::string& kind, double loop_gain, double volume) {
  stop();
  volume_ = clamp01(volume);
  const std::uint64_t mine = ++generation_;
  // The edit uses locals by reference and sets current_, which start_recording reads, so it must
  // have run when change returns.
  device_.change([&](AmbientMixer& mixer) {
    GainRamp master(kGainFloor);
    master.ramp_to(mixer.now(), std::max(kGainFloor, volume_), mixer.now() + mixer.frames(kFadeInS),
                   RampShape::exponential);
    current_ = mixer.add_ambient(master);
    if (kind != kNoiseKind) return;
    auto noise = std::make_shared<const std::vector<float>>(leaky_noise(mixer.rate(), random_));
    const auto length = static_cast<std::int64_t>(noise->size());
    mixer.attach_loop(*current_, std::move(noise), LoopSpan{.loop_start = 0, .loop_end = length, .offset = 0},
                      loop_gain);
  });
  if (kind == kNoiseKind) return;
  if (cached_ != nullptr && cached_kind_ == kind) {
    start_recording(mine, cached_, loop_gain);
    return;
  }
  decoder_.decode(kind, [this, mine, kind, loop_gain](const Samples& samples) {
    // A recording that cannot be decoded plays nothing; the next start tries again.
    if (samples == nullptr) return;
    // Cached before the generation check, so a recording that arrives too late still serves the
    // next start.
    cached_kind_ = kind;
    cached_ = samples;
    start_recording(mine, samples, loop_gain);
  });
}

void AmbientEngine::start_recording(std::uint64_t mine, const Samples& samples, double loop_gain) {
  if (mine != generation_ || !current_) return;
  device_.change([&](AmbientMixer& mixer) {
    // Skips a second at both ends: 10 s at 48000 loops frames 48000 to 432000. For 1.5 s the end
    // comes out as 96000, which attach_loop cuts to 72000.
    const std::int64_t margin = mixer.frames(kLoopMarginS);
    const auto length = static_cast<std::int64_t>(samples->size());
    mixer.attach_loop(
        *current_, samples,
        LoopSpan{.loop_start = margin, .loop_end = std::max(2 * margin, length - margin), .offset = margin},
        loop_gain);
  });
}

void AmbientEngine::stop() {
  ++generation_;
  if (!current_) return;
  const std::uint64_t fading = *current_;
  current_.reset();
  device_.change([fading](AmbientMixer& mixer) {
    if (GainRamp* master = mixer.master(fading)) {
      master->ramp_to(mixer.now(), kGainFloor, mixer.now() + mixer.frames(kFadeOutS), RampShape::exponential);
    }
    mixer.release_at(fading, mixer.now() + mixer.frames(kReleaseS));
  });
}

void AmbientEngine::set_volume(double volume) {
  volume_ = clamp01(volume);
  if (!current_) return;
  const std::uint64_t playing = *current_;
  // Replaces whatever is left of the fade-in, gliding from the level reached so far.
  device_.change([this, playing](AmbientMixer& mixer) {
    if (GainRamp* master = mixer.master(playing)) {
      master->ramp_to(mixer.now(), std::max(kGainFloor, volume_), mixer.now() + mixer.frames(kVolumeGlideS),
                      RampShape::linear);
    }
  });
}

}  // namespace ombrel
