#pragma once
// Launch at login: shell:autostart.is_enabled, .enable and .disable.

#include "commands/command_registry.hpp"

namespace ombrel {

void add_autostart_commands(CommandRegistry& registry);

}  // namespace ombrel
