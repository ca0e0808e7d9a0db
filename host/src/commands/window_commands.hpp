#pragma once
// Secondary windows: open_secondary.

#include "commands/command_registry.hpp"

namespace ombrel {

void add_window_commands(CommandRegistry& registry);

}  // namespace ombrel
