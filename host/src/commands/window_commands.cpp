#include "commands/window_commands.hpp"

#include <string>

namespace ombrel {

namespace {

Result<std::string> decode_kind(const ArgReader& args) { return args.text("kind"); }

}  // namespace

void add_window_commands(CommandRegistry& registry) {
  // The settings and statistics windows have not landed.
  registry.add("open_secondary", decode_kind, [](const std::string&, CommandCall& call) {
    call.reply.reject(not_available_yet("open_secondary"));
  });
}

}  // namespace ombrel
