#pragma once
// The ambient loop's rules, played by the host: a start fades in over 2 s, a stop fades out over
// 1.5 s and releases the loop 1.7 s later, the volume glides over 0.25 s, and a recording that
// finishes decoding after a later start or stop is dropped (its samples stay cached, one kind).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "sound/ambient_mixer.hpp"

namespace ombrel {

// Where the mixer lives: the output runs it on its own thread, so every change goes through here.
class AmbientDevice {
 public:
  virtual ~AmbientDevice() = default;
  virtual void change(const std::function<void(AmbientMixer&)>& edit) = 0;
};

// Decodes a recorded kind to mono samples at the mixer's rate; `done` gets null when it cannot and
// runs later on the engine's thread.
class LoopDecoder {
 public:
  virtual ~LoopDecoder() = default;
  virtual void decode(const std::string& kind, std::function<void(Samples)> done) = 0;
};

inline constexpr const char* kNoiseKind = "noise";

class AmbientEngine {
 public:
  // `random` draws uniformly from [0, 1), for the generated noise.
  AmbientEngine(AmbientDevice& device, LoopDecoder& decoder, std::function<double()> random)
      : device_{device}, decoder_{decoder}, random_{std::move(random)} {}

  // Stops what plays, then fades `kind` ("noise" or a recording) in at `volume` through `loop_gain`.
  void play(const std::string& kind, double loop_gain, double volume);
  void stop();
  void set_volume(double volume);

 private:
  void start_recording(std::uint64_t mine, const Samples& samples, double loop_gain);

  AmbientDevice& device_;
  LoopDecoder& decoder_;
  std::function<double()> random_;
  std::uint64_t generation_ = 0;
  std::optional<std::uint64_t> current_;  // the mixer's id of the ambient playing or fading in
  std::string cached_kind_;
  Samples cached_;
  double volume_ = 1;
};

// The generated ambient: white noise through a leaky integrator, 4 s at `rate`.
std::vector<float> leaky_noise(int rate, const std::function<double()>& random);

}  // namespace ombrel
