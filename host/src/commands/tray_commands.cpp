/*
 * Registers the two commands that change the tray item: the status goes through the shared tray
 * state together with the item, the title straight to the item. Both handlers keep references to
 * what they are given, so it must outlive the registry.
 */
#include "commands/tray_commands.hpp"

#include <string>
#include <utility>

#include "tray/tray_status.hpp"

namespace ombrel {

namespace {

Result<std::string> decode_status(const ArgReader& args) { return args.text("status"); }
Result<std::string> decode_title(const ArgReader& args) { return args.text("text"); }

}  // namespace

void add_tray_commands(CommandRegistry& registry, SharedTrayState& tray, TrayMenuPort& item) {
  registry.add("tray_status", decode_status, [&tray, &item](std::string status, CommandCall& call) {
    tray_status(tray, item, std::move(status));
    call.reply.resolve(nullptr);
  });
  // The title is the item's alone: TrayState is not touched.
  registry.add("set_tray_title", decode_title, [&item](const std::string& text, CommandCall& call) {
    item.set_title(text);
    call.reply.resolve(nullptr);
  });
}

}  // namespace ombrel
