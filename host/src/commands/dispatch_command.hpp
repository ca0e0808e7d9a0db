#pragma once

#include <optional>
#include <string>

#include "app/json.hpp"
#include "app/shared_state.hpp"
#include "commands/command_host.hpp"
#include "commands/reply.hpp"

namespace ombrel {

struct Invocation {
  std::string name;
  Json args;
  std::string window_label;  // the calling window
};

struct CommandState {
  Zone& zone;
  SharedTrayState& tray;
};

// Runs one of the program's commands on the main thread. Every argument is read before the handler runs, so a
// bad argument changes nothing. nullopt: the name is not a program command (the shell rejects it itself).
std::optional<Reply> dispatch_command(const Invocation& invocation, CommandHost& host, CommandState state);

}  // namespace ombrel
