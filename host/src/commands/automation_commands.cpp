/*
 * Registers two commands for the automation audience: one answers with a snapshot of the hover
 * zone and the tray status, the other has the port open its window and then answers null. The
 * handlers keep references to the zone, tray and port, which must therefore outlive the registry's
 * use of them.
 */
#include "commands/automation_commands.hpp"

#include <mutex>

namespace ombrel {

void add_automation_commands(CommandRegistry& registry, AutomationPort& port, const Zone& zone,
                             SharedTrayState& tray) {
  registry.add(
      "shell:automation.state", no_args,
      [&zone, &tray](NoArgs, CommandCall& call) {
        Json state = Json::object();
        const ZoneAnchor anchor = zone.anchor();
        state["zone"] = {{"width", zone.width.load()},
                         {"height", zone.height.load()},
                         {"centreX", anchor.centre_x},
                         {"top", anchor.top}};
        {
          // The lock covers only the copy of the status, so the reply is sent after its release.
          std::lock_guard lock(tray.mutex);
          state["trayStatus"] = tray.state.status;
        }
        call.reply.resolve(state);
      },
      CommandAudience::automation);
  registry.add(
      "shell:automation.open_probe", no_args,
      [&port](NoArgs, CommandCall& call) {
        port.open_probe();
        call.reply.resolve(nullptr);
      },
      CommandAudience::automation);
}

}  // namespace ombrel
