#pragma once
// Every command of the program in one registry, over the ports the shell implements.

#include "commands/accessibility_commands.hpp"
#include "commands/automation_commands.hpp"
#include "commands/autostart_commands.hpp"
#include "commands/command_registry.hpp"
#include "commands/notch_commands.hpp"
#include "commands/notification_commands.hpp"
#include "commands/page_link_commands.hpp"
#include "commands/popup_menu_commands.hpp"
#include "commands/power_commands.hpp"
#include "commands/process_commands.hpp"
#include "commands/sound_commands.hpp"
#include "commands/sql_commands.hpp"
#include "commands/window_commands.hpp"
#include "commands/workspace_commands.hpp"
#include "notch/zone.hpp"
#include "tray/tray_menu.hpp"
#include "tray/tray_state.hpp"

namespace ombrel {

struct ProgramPorts {
  NotchPort& notch;
  PageLinkPort& page_link;
  ProcessPort& process;
  SqlPort& sql;
  NotificationPort& notifications;
  PopupMenuPort& popup_menus;
  ExportPort& exports;
  SecondaryWindowPort& windows;
  FrontmostPort& frontmost;
  AutostartPort& autostart;
  TrayMenuPort& tray_item;
  TrayActionsPort& tray_entries;         // what the status item's entries do, for the pages that choose them
  AutomationPort* automation = nullptr;  // set only with --automation; its commands exist only then
  PowerPort* power = nullptr;            // null: no sleep and wake service
  AmbientEngine* ambient = nullptr;      // null: no audio output
  AssistivePort* assistive = nullptr;    // null: no session bus to ask
};

struct ProgramState {
  Zone& zone;
  SharedTrayState& tray;
};

CommandRegistry program_commands(const ProgramPorts& ports, ProgramState state);

}  // namespace ombrel
