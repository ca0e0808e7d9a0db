#pragma once
// Mixes the ambients that sound now into one mono stream: each is a loop through its fixed gain and
// its master gain, and an ambient fading out sounds beside the one fading in until it is released.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "sound/gain_ramp.hpp"

namespace ombrel {

using Samples = std::shared_ptr<const std::vector<float>>;

// Which part of the samples plays: from `offset` on, wrapping from `loop_end` back to `loop_start`.
struct LoopSpan {
  std::int64_t loop_start = 0;
  std::int64_t loop_end = 0;
  std::int64_t offset = 0;
};

class AmbientMixer {
 public:
  explicit AmbientMixer(int rate) : rate_{rate} {}

  int rate() const { return rate_; }
  // Frames rendered so far: the mixer's clock, on which changes take effect.
  std::int64_t now() const { return rendered_; }
  std::int64_t frames(double seconds) const;

  // A new ambient, silent until a loop is attached; answers its id.
  std::uint64_t add_ambient(GainRamp master);
  // Unknown ids (released ambients) are ignored by these three.
  void attach_loop(std::uint64_t id, Samples samples, LoopSpan span, double gain);
  GainRamp* master(std::uint64_t id);
  // The ambient stops sounding at `frame` and is forgotten.
  void release_at(std::uint64_t id, std::int64_t frame);

  // Forgets at once every ambient that has a release: with no output running the clock stands
  // still, and a stopped loop would otherwise be kept for ever.
  void forget_released();

  // Writes the next `count` frames into `out`.
  void render(float* out, std::size_t count);
  // Nothing left to render: the output may stop.
  bool silent() const { return ambients_.empty(); }

 private:
  struct Ambient {
    std::uint64_t id;
    GainRamp master;
    Samples samples;
    LoopSpan span;
    std::int64_t position = 0;
    double gain = 0;
    std::optional<std::int64_t> release;
  };
  Ambient* find(std::uint64_t id);
  void add_loop(Ambient& ambient, float* out, std::int64_t count) const;

  int rate_;
  std::int64_t rendered_ = 0;
  std::uint64_t next_id_ = 1;
  std::vector<Ambient> ambients_;
};

}  // namespace ombrel
