/*
 * Gives the page the export of its data and commands about the application in front. Each handler
 * does its work within the call and answers before it returns. Having no active application is not
 * an error: the commands that name one then answer an empty string.
 */
#include "commands/workspace_commands.hpp"

#include <utility>

namespace ombrel {

namespace {

struct ExportArgs {
  std::string filename;
  std::string json;
};

Result<ExportArgs> decode_export(const ArgReader& args) {
  auto filename = args.text("filename");
  if (!filename) return filename.error();
  auto json = args.text("json");
  if (!json) return json.error();
  return ExportArgs{std::move(*filename), std::move(*json)};
}

}  // namespace

void add_workspace_commands(CommandRegistry& registry, ExportPort& port, FrontmostPort& frontmost) {
  registry.add("export_data", decode_export, [&port](const ExportArgs& args, CommandCall& call) {
    const auto written = port.export_data(args.filename, args.json);
    if (written) {
      call.reply.resolve(*written);
    } else {
      call.reply.reject(written.error());
    }
  });
  registry.add("frontmost_app", no_args, [&frontmost](NoArgs, CommandCall& call) {
    const auto active = frontmost.frontmost();
    // The desktop entries are asked for only when there is an application to name.
    call.reply.resolve(active ? application_name(*active, frontmost.desktop_entries()) : std::string());
  });
  registry.add("frontmost_visibility", no_args, [&frontmost](NoArgs, CommandCall& call) {
    call.reply.resolve(front_visibility(frontmost.front_sources()));
  });
  registry.add("hide_frontmost_app", no_args, [&frontmost](NoArgs, CommandCall& call) {
    const auto active = frontmost.frontmost();
    if (!active) {
      call.reply.resolve(std::string());
      return;
    }
    // Named before hiding: afterwards another window is in front.
    std::string name = application_name(*active, frontmost.desktop_entries());
    // Uses the result read at the start, so the application hidden is the one named, even if
    // another has come to the front since.
    frontmost.hide_application(*active);
    call.reply.resolve(std::move(name));
  });
}

}  // namespace ombrel
