#include "commands/autostart_commands.hpp"

namespace ombrel {

void add_autostart_commands(CommandRegistry& registry) {
  // The autostart entry has not landed: the page must not believe it changed anything.
  for (const char* name :
       {"shell:autostart.is_enabled", "shell:autostart.enable", "shell:autostart.disable"}) {
    registry.add(name, no_args,
                 [name](NoArgs, CommandCall& call) { call.reply.reject(not_available_yet(name)); });
  }
}

}  // namespace ombrel
