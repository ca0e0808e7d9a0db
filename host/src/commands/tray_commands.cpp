#include "commands/tray_commands.hpp"

#include <string>
#include <utility>

#include "tray/tray_status.hpp"

namespace ombrel {

namespace {

Result<std::string> decode_status(const ArgReader& args) { return args.text("status"); }
Result<std::string> decode_title(const ArgReader& args) { return args.text("text"); }

}  // namespace

void add_tray_commands(CommandRegistry& registry, SharedTrayState& tray) {
  registry.add("tray_status", decode_status, [&tray](std::string status, CommandCall& call) {
    tray_status(tray, std::move(status));
    call.reply.resolve(nullptr);
  });
  // The status item has not landed: nothing would show the title.
  registry.add("set_tray_title", decode_title, [](const std::string&, CommandCall& call) {
    call.reply.reject(not_available_yet("set_tray_title"));
  });
}

}  // namespace ombrel
