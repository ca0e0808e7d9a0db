#include "commands/window_commands.hpp"

#include <string>

namespace ombrel {

namespace {

Result<std::string> decode_kind(const ArgReader& args) { return args.text("kind"); }

}  // namespace

std::optional<SecondaryWindowConfig> secondary_window(std::string_view kind) {
  const std::string page = "index.html?window=" + std::string(kind);
  if (kind == "statistics") return SecondaryWindowConfig{"statistics", "Statistics", 520, 460, page};
  if (kind == "settings") return SecondaryWindowConfig{"settings", "Settings", 480, 480, page};
  return std::nullopt;
}

void add_window_commands(CommandRegistry& registry, SecondaryWindowPort& port) {
  registry.add("open_secondary", decode_kind, [&port](const std::string& kind, CommandCall& call) {
    // Any other kind opens nothing; the main window in particular is never a secondary one.
    if (const auto window = secondary_window(kind)) port.open_secondary(*window);
    call.reply.resolve(nullptr);
  });
  registry.add("start_window_drag", no_args, [&port](NoArgs, CommandCall& call) {
    // Only the framed secondary windows move; the notch stays where it belongs.
    if (secondary_window(call.window_label)) port.start_window_drag(call.window_label);
    call.reply.resolve(nullptr);
  });
}

}  // namespace ombrel
