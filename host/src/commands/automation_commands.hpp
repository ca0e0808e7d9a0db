#pragma once
// The end-to-end tests' commands, registered only when the program runs with --automation:
// shell:automation.state reads host state from outside, shell:automation.open_probe opens a second view.

#include "commands/command_registry.hpp"
#include "notch/zone.hpp"
#include "tray/tray_state.hpp"

namespace ombrel {

class AutomationPort {
 public:
  virtual ~AutomationPort() = default;
  // Opens the window "probe" showing the page as the settings window would; a second call keeps the one
  // window.
  virtual void open_probe() = 0;
};

void add_automation_commands(CommandRegistry& registry, AutomationPort& port, const Zone& zone,
                             SharedTrayState& tray);

}  // namespace ombrel
