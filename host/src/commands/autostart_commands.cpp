/*
 * Connects three commands to the autostart port, answering with the port's result or its error.
 * The handlers hold the port by reference, so it must outlive them.
 */
#include "commands/autostart_commands.hpp"

namespace ombrel {
namespace {

void answer(const Result<void>& done, CommandCall& call) {
  if (done) {
    call.reply.resolve(nullptr);
  } else {
    call.reply.reject(done.error());
  }
}

}  // namespace

void add_autostart_commands(CommandRegistry& registry, AutostartPort& port) {
  registry.add("shell:autostart.is_enabled", no_args, [&port](NoArgs, CommandCall& call) {
    const auto enabled = port.autostart_enabled();
    // Tests whether the query succeeded; a disabled autostart still resolves, with false.
    if (enabled) {
      call.reply.resolve(*enabled);
    } else {
      call.reply.reject(enabled.error());
    }
  });
  registry.add("shell:autostart.enable", no_args,
               [&port](NoArgs, CommandCall& call) { answer(port.enable_autostart(), call); });
  registry.add("shell:autostart.disable", no_args,
               [&port](NoArgs, CommandCall& call) { answer(port.disable_autostart(), call); });
}

}  // namespace ombrel
