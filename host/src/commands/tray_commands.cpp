#include "commands/tray_commands.hpp"

#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "tray/tray_status.hpp"

namespace ombrel {

namespace {

Result<std::string> decode_status(const ArgReader& args) { return args.text("status"); }
Result<std::string> decode_title(const ArgReader& args) { return args.text("text"); }

// The entries a page may choose: the update ones, which only the status item's menu has.
Result<std::string> decode_entry(const ArgReader& args) {
  auto id = args.text("id");
  if (!id) return id.error();
  if (*id != "check-update" && *id != "update") return args.invalid("id must be check-update or update");
  return id;
}

// Whether the status item's menu offers `id` now; the page's menu may be older than the state.
std::optional<Error> not_offered(const TrayState& state, const std::string& id) {
  if (id == "update" && !state.ready_version)
    return Error{ErrorKind::not_found, "no update waits for a restart"};
  if (id == "check-update" && !state.has_updater) {
    return Error{ErrorKind::not_available, "not available: this build has no updater"};
  }
  return std::nullopt;
}

}  // namespace

void add_tray_commands(CommandRegistry& registry, SharedTrayState& tray, TrayMenuPort& item,
                       TrayActionsPort& entries) {
  registry.add("tray_status", decode_status, [&tray, &item](std::string status, CommandCall& call) {
    tray_status(tray, item, std::move(status));
    call.reply.resolve(nullptr);
  });
  // The title is the item's alone: TrayState is not touched.
  registry.add("set_tray_title", decode_title, [&item](const std::string& text, CommandCall& call) {
    item.set_title(text);
    call.reply.resolve(nullptr);
  });
  registry.add("get_update_state", no_args, [&tray](NoArgs, CommandCall& call) {
    const std::lock_guard lock{tray.mutex};
    const auto& ready = tray.state.ready_version;
    call.reply.resolve(
        Json{{"updater", tray.state.has_updater}, {"readyVersion", ready ? Json(*ready) : Json()}});
  });
  registry.add("choose_tray_entry", decode_entry,
               [&tray, &entries](const std::string& id, CommandCall& call) {
                 std::optional<Error> refused;
                 {
                   const std::lock_guard lock{tray.mutex};
                   refused = not_offered(tray.state, id);
                 }
                 if (refused) {
                   call.reply.reject(*refused);
                   return;
                 }
                 // Answered first: a restart waits for the pages' commands in flight, this one among them.
                 call.reply.resolve(nullptr);
                 handle_tray_menu_event(entries, id);
               });
}

}  // namespace ombrel
