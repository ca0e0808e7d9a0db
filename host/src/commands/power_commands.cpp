#include "commands/power_commands.hpp"

#include "core/app_config.hpp"

namespace ombrel {

void add_power_commands(CommandRegistry& registry, PowerPort* port) {
  registry.add("power_suspend_ready", no_args, [port](NoArgs, CommandCall& call) {
    // Only the main page keeps the session; the other windows have nothing to store.
    constexpr WindowConfig main_window = main_window_config();
    if (port != nullptr && call.window_label == main_window.label) port->page_saved();
    call.reply.resolve(nullptr);
  });
}

}  // namespace ombrel
