#include "commands/process_commands.hpp"

#include <cstdint>

namespace ombrel {

namespace {

Result<int> decode_exit_code(const ArgReader& args) {
  const auto code = args.unsigned32("code");
  if (!code) return code.error();
  if (*code > 255) return args.invalid("code must be 0 to 255");
  return static_cast<int>(*code);
}

}  // namespace

void add_process_commands(CommandRegistry& registry, ProcessPort& port) {
  registry.add("shell:process.exit", decode_exit_code, [&port](int code, CommandCall& call) {
    // Answered first: the page learns it was heard before the loop ends.
    call.reply.resolve(nullptr);
    port.exit(code);
  });
  registry.add("restart_to_update", no_args, [&port](NoArgs, CommandCall& call) {
    port.restart();
    // The process is replaced once the loop has wound down: nothing is left to answer.
    call.reply.abandon();
  });
}

}  // namespace ombrel
