#pragma once
// The host's ambient player: the engine's rules over a GStreamer output and decoder.

#include <memory>
#include <random>

#include "shell/sound/gst_ambient_output.hpp"
#include "shell/sound/gst_loop_decoder.hpp"
#include "sound/ambient_engine.hpp"

namespace ombrel::shell {

class AmbientPlayer {
 public:
  // Null when there is no audio output here.
  static std::unique_ptr<AmbientPlayer> create();

  AmbientEngine& engine() { return engine_; }

 private:
  explicit AmbientPlayer(std::unique_ptr<GstAmbientOutput> output);

  std::unique_ptr<GstAmbientOutput> output_;
  GstLoopDecoder decoder_{GstAmbientOutput::kRate};
  std::mt19937 noise_source_{std::random_device{}()};
  AmbientEngine engine_;
};

}  // namespace ombrel::shell
