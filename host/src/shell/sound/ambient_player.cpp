/*
 * Builds a player only once an audio output exists, then gives the engine that output, the decoder
 * and a noise function drawing from [0, 1).
 */
#include "shell/sound/ambient_player.hpp"

namespace ombrel::shell {

std::unique_ptr<AmbientPlayer> AmbientPlayer::create() {
  auto output = GstAmbientOutput::create();
  if (output == nullptr) return nullptr;
  return std::unique_ptr<AmbientPlayer>(new AmbientPlayer(std::move(output)));
}

// The engine is declared last, so what it uses is built before it and destroyed after it.
AmbientPlayer::AmbientPlayer(std::unique_ptr<GstAmbientOutput> output)
    : output_{std::move(output)}, engine_{*output_, decoder_, [this] {
                                            return std::uniform_real_distribution<double>(0,
                                                                                          1)(noise_source_);
                                          }} {}

}  // namespace ombrel::shell
