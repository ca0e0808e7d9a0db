#pragma once
// The status item's commands: tray_status and set_tray_title; and, for pages where no status item shows (a
// desktop without a tray), what its update entries offer now (get_update_state) and choosing one of them
// (choose_tray_entry), which runs the very handler the status item's menu runs.

#include "commands/command_registry.hpp"
#include "tray/tray_menu.hpp"
#include "tray/tray_state.hpp"

namespace ombrel {

void add_tray_commands(CommandRegistry& registry, SharedTrayState& tray, TrayMenuPort& item,
                       TrayActionsPort& entries);

}  // namespace ombrel
