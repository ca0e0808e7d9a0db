/*
 * Drives the ambient engine from the page's commands, with a null engine tested on each call
 * rather than when the commands are added, so the commands exist without sound output too.
 */
#include "commands/sound_commands.hpp"

#include <algorithm>

namespace ombrel {

namespace {

struct AmbientStart {
  std::string kind;
  double gain;
  double volume;
};

// {kind, gain, volume}: a kind names "noise" or an embedded recording, in lowercase letters only.
Result<AmbientStart> decode_start(const ArgReader& args) {
  auto kind = args.text("kind");
  if (!kind) return kind.error();
  // all_of is true for an empty string, so emptiness is tested on its own. "noise" passes, while
  // "Noise" and "noise2" are refused.
  if (kind->empty() ||
      !std::all_of(kind->begin(), kind->end(), [](char c) { return c >= 'a' && c <= 'z'; })) {
    return args.invalid("kind must be lowercase letters");
  }
  const auto gain = args.fraction("gain");
  if (!gain) return gain.error();
  const auto volume = args.fraction("volume");
  if (!volume) return volume.error();
  return AmbientStart{std::move(*kind), *gain, *volume};
}

Result<double> decode_volume(const ArgReader& args) { return args.fraction("volume"); }

Error no_output() { return Error{ErrorKind::not_available, "sound output not available"}; }

}  // namespace

void add_sound_commands(CommandRegistry& registry, AmbientEngine* engine) {
  registry.add("play_ambient", decode_start, [engine](const AmbientStart& start, CommandCall& call) {
    if (engine == nullptr) return call.reply.reject(no_output());
    engine->play(start.kind, start.gain, start.volume);
    call.reply.resolve(nullptr);
  });
  registry.add("stop_ambient", no_args, [engine](NoArgs, CommandCall& call) {
    // Without an engine nothing can be playing, so stopping succeeds where starting and changing
    // the volume reject.
    if (engine != nullptr) engine->stop();
    call.reply.resolve(nullptr);
  });
  registry.add("set_ambient_volume", decode_volume, [engine](double volume, CommandCall& call) {
    if (engine == nullptr) return call.reply.reject(no_output());
    engine->set_volume(volume);
    call.reply.resolve(nullptr);
  });
}

}  // namespace ombrel
