#pragma once
// The ambient loop, played by the host: the page sends one command per change (a start, a stop,
// a new volume), never audio.

#include "commands/command_registry.hpp"
#include "sound/ambient_engine.hpp"

namespace ombrel {

// `engine` may be null (no audio output could be made): the commands then reject.
void add_sound_commands(CommandRegistry& registry, AmbientEngine* engine);

}  // namespace ombrel
