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

void add_workspace_commands(CommandRegistry& registry, ExportPort& port) {
  registry.add("export_data", decode_export, [&port](const ExportArgs& args, CommandCall& call) {
    const auto written = port.export_data(args.filename, args.json);
    if (written) {
      call.reply.resolve(*written);
    } else {
      call.reply.reject(written.error());
    }
  });
  // Naming and hiding the frontmost application have not landed.
  registry.add("frontmost_app", no_args,
               [](NoArgs, CommandCall& call) { call.reply.reject(not_available_yet("frontmost_app")); });
  registry.add("hide_frontmost_app", no_args,
               [](NoArgs, CommandCall& call) { call.reply.reject(not_available_yet("hide_frontmost_app")); });
}

}  // namespace ombrel
