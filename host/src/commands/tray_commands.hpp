#pragma once
// The status item's commands: tray_status and set_tray_title.

#include "commands/command_registry.hpp"
#include "tray/tray_menu.hpp"
#include "tray/tray_state.hpp"

namespace ombrel {

void add_tray_commands(CommandRegistry& registry, SharedTrayState& tray, TrayMenuPort& item);

}  // namespace ombrel
