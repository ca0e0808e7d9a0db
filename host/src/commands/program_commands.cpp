/*
 * Builds the program's single command registry by letting each group add its commands over the
 * ports or shared state it needs.
 */
#include "commands/program_commands.hpp"

#include "commands/autostart_commands.hpp"
#include "commands/tray_commands.hpp"
#include "commands/window_commands.hpp"

namespace ombrel {

CommandRegistry program_commands(const ProgramPorts& ports, ProgramState state) {
  CommandRegistry registry;
  add_notch_commands(registry, ports.notch, state.zone);
  add_tray_commands(registry, state.tray, ports.tray_item, ports.tray_entries);
  add_window_commands(registry, ports.windows);
  add_workspace_commands(registry, ports.exports, ports.frontmost);
  add_process_commands(registry, ports.process);
  add_page_link_commands(registry, ports.page_link);
  add_sql_commands(registry, ports.sql);
  add_notification_commands(registry, ports.notifications);
  add_popup_menu_commands(registry, ports.popup_menus);
  add_autostart_commands(registry, ports.autostart);
  // The power and sound groups take a pointer that may be null and add their commands either way.
  add_power_commands(registry, ports.power);
  add_sound_commands(registry, ports.ambient);
  add_accessibility_commands(registry, ports.assistive);
  // Automation takes a reference, so the null test must come first; without the port this group's
  // commands are not registered at all.
  if (ports.automation != nullptr) {
    add_automation_commands(registry, *ports.automation, state.zone, state.tray);
  }
  return registry;
}

}  // namespace ombrel
