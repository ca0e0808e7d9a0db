/*
 * Finds a command by name in a fixed table and runs its function against the host and the borrowed
 * zone and tray state. Functions that need arguments read them one at a time and return the
 * reader's error at the first bad one, before state or host is touched. The returned Reply is the
 * whole answer: a value, null when there is nothing to tell, a failure text, or no answer at all.
 * An unlisted name gives nullopt, which the caller can tell apart from a command that failed.
 */
#include "commands/dispatch_command.hpp"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "commands/command_args.hpp"
#include "notch/set_zone.hpp"
#include "tray/tray_status.hpp"

namespace ombrel {

namespace {

using Handler = Reply (*)(const Invocation&, CommandHost&, CommandState);

Reply run_get_geometry(const Invocation& call, CommandHost& host, CommandState) {
  return Reply::of(to_json(host.get_geometry(call.window_label)));
}

// Both sizes are read before either is used, so a good width with a bad height leaves the zone as
// it was. The shared zone is handled before the host hears of the size; keep that order, as the
// host may look at the zone when told.
Reply run_set_zone(const Invocation& call, CommandHost& host, CommandState state) {
  ArgReader args{call.name, call.args};
  const auto width = args.unsigned32("width");
  if (!width) return Reply::failure(args.error());
  const auto height = args.unsigned32("height");
  if (!height) return Reply::failure(args.error());
  set_zone(state.zone, *width, *height);
  host.zone_set(*width, *height);
  return Reply::of(nullptr);
}

Reply run_release_focus(const Invocation& call, CommandHost& host, CommandState) {
  host.release_focus(call.window_label);
  return Reply::of(nullptr);
}

Reply run_tray_status(const Invocation& call, CommandHost&, CommandState state) {
  ArgReader args{call.name, call.args};
  auto status = args.text("status");
  if (!status) return Reply::failure(args.error());
  tray_status(state.tray, std::move(*status));
  return Reply::of(nullptr);
}

Reply run_set_tray_title(const Invocation& call, CommandHost& host, CommandState) {
  ArgReader args{call.name, call.args};
  const auto text = args.text("text");
  if (!text) return Reply::failure(args.error());
  host.set_tray_title(*text);
  return Reply::of(nullptr);
}

Reply run_open_secondary(const Invocation& call, CommandHost& host, CommandState) {
  ArgReader args{call.name, call.args};
  const auto kind = args.text("kind");
  if (!kind) return Reply::failure(args.error());
  // Other kinds are ignored, not refused: the page never learns of them.
  if (*kind == "settings" || *kind == "statistics") host.open_secondary(*kind);
  return Reply::of(nullptr);
}

Reply run_export_data(const Invocation& call, CommandHost& host, CommandState) {
  ArgReader args{call.name, call.args};
  const auto filename = args.text("filename");
  if (!filename) return Reply::failure(args.error());
  const auto json = args.text("json");
  if (!json) return Reply::failure(args.error());
  // The outcome's text has two roles: the failure message when ok is false, the value answered to
  // the page when it is true.
  ExportOutcome outcome = host.export_data(*filename, *json);
  if (!outcome.ok) return Reply::failure(std::move(outcome.text));
  return Reply::of(std::move(outcome.text));
}

Reply run_frontmost_app(const Invocation&, CommandHost& host, CommandState) {
  return Reply::of(host.frontmost_app());
}

Reply run_hide_frontmost_app(const Invocation&, CommandHost& host, CommandState) {
  return Reply::of(host.hide_frontmost_app());
}

Reply run_restart_to_update(const Invocation&, CommandHost& host, CommandState) {
  host.restart_to_update();
  // Reached only if the restart did not end the process; the page's promise stays pending either way.
  return Reply::never();
}

struct Command {
  std::string_view name;
  Handler run;
};

// The size must equal the number of rows. A larger one still compiles but leaves an entry with an
// empty name and a null function, which a call with an empty name would then match and run.
constexpr std::array<Command, 10> command_table{{
    {"get_geometry", &run_get_geometry},
    {"set_zone", &run_set_zone},
    {"release_focus", &run_release_focus},
    {"tray_status", &run_tray_status},
    {"set_tray_title", &run_set_tray_title},
    {"open_secondary", &run_open_secondary},
    {"export_data", &run_export_data},
    {"frontmost_app", &run_frontmost_app},
    {"hide_frontmost_app", &run_hide_frontmost_app},
    {"restart_to_update", &run_restart_to_update},
}};

}  // namespace

std::optional<Reply> dispatch_command(const Invocation& invocation, CommandHost& host, CommandState state) {
  const auto command = std::find_if(command_table.begin(), command_table.end(),
                                    [&](const Command& entry) { return entry.name == invocation.name; });
  // This test must come before the entry is used, since the end iterator points at no command.
  if (command == command_table.end()) return std::nullopt;
  return command->run(invocation, host, state);
}

}  // namespace ombrel
