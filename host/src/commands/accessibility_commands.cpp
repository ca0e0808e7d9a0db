/*
 * Registers a command that asks the port afresh on each call, so a non-null port must outlive the
 * registry's use of it.
 */
#include "commands/accessibility_commands.hpp"

namespace ombrel {

Json to_json(const AssistiveStatus& status) {
  return Json{{"listening", status.listening}, {"screenReader", status.screen_reader}};
}

void add_accessibility_commands(CommandRegistry& registry, AssistivePort* port) {
  registry.add("assistive_status", no_args, [port](NoArgs, CommandCall& call) {
    call.reply.resolve(to_json(port != nullptr ? port->assistive_status() : AssistiveStatus{}));
  });
}

}  // namespace ombrel
