/*
 * Keeps a list of ambients and sums their loops into the output buffer, with the count of rendered
 * frames as the clock for gains and releases. Edits find an ambient by id; rendering moves its
 * loop position, advances the clock once after the whole mix, then drops those whose release has
 * passed.
 */
#include "sound/ambient_mixer.hpp"

#include <algorithm>
#include <cmath>

namespace ombrel {

std::int64_t AmbientMixer::frames(double seconds) const { return std::llround(seconds * rate_); }

std::uint64_t AmbientMixer::add_ambient(GainRamp master) {
  Ambient ambient{.id = next_id_, .master = master, .samples = nullptr, .span = {}, .release = std::nullopt};
  ambients_.push_back(std::move(ambient));
  return next_id_++;
}

AmbientMixer::Ambient* AmbientMixer::find(std::uint64_t id) {
  const auto found =
      std::find_if(ambients_.begin(), ambients_.end(), [id](const Ambient& a) { return a.id == id; });
  return found == ambients_.end() ? nullptr : &*found;
}

void AmbientMixer::attach_loop(std::uint64_t id, Samples samples, LoopSpan span, double gain) {
  Ambient* ambient = find(id);
  if (ambient == nullptr || samples == nullptr) return;
  const auto size = static_cast<std::int64_t>(samples->size());
  // The end is settled first because the other two are bounded by it. The offset may lie before
  // loop_start, in which case that lead-in plays once.
  span.loop_end = std::clamp<std::int64_t>(span.loop_end, 1, size);
  span.loop_start = std::clamp<std::int64_t>(span.loop_start, 0, span.loop_end - 1);
  span.offset = std::clamp<std::int64_t>(span.offset, 0, span.loop_end - 1);
  ambient->samples = std::move(samples);
  ambient->span = span;
  ambient->position = span.offset;
  ambient->gain = gain;
}

// The pointer leads into the vector, so use it before an ambient is added or removed.
GainRamp* AmbientMixer::master(std::uint64_t id) {
  Ambient* ambient = find(id);
  return ambient == nullptr ? nullptr : &ambient->master;
}

void AmbientMixer::release_at(std::uint64_t id, std::int64_t frame) {
  if (Ambient* ambient = find(id)) ambient->release = frame;
}

void AmbientMixer::add_loop(Ambient& ambient, float* out, std::int64_t count) const {
  const std::vector<float>& data = *ambient.samples;
  for (std::int64_t i = 0; i < count; ++i) {
    out[i] += static_cast<float>(data[static_cast<std::size_t>(ambient.position)] * ambient.gain *
                                 ambient.master.at(rendered_ + i));
    if (++ambient.position >= ambient.span.loop_end) ambient.position = ambient.span.loop_start;
  }
}

void AmbientMixer::forget_released() {
  std::erase_if(ambients_, [](const Ambient& a) { return a.release.has_value(); });
}

void AmbientMixer::render(float* out, std::size_t count) {
  std::fill(out, out + count, 0.0F);
  const auto frames_now = static_cast<std::int64_t>(count);
  for (Ambient& ambient : ambients_) {
    // Without samples it adds nothing, yet it still counts against silent() and can be released
    // below.
    if (ambient.samples == nullptr) continue;
    // With 600 frames rendered, a release at 1000 and a count of 512, only the first 400 frames
    // get this loop.
    const std::int64_t until =
        ambient.release ? std::clamp<std::int64_t>(*ambient.release - rendered_, 0, frames_now) : frames_now;
    add_loop(ambient, out, until);
  }
  rendered_ += frames_now;
  std::erase_if(ambients_, [this](const Ambient& a) { return a.release && *a.release <= rendered_; });
}

}  // namespace ombrel
