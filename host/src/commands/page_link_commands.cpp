/*
 * Registers the commands by which a page reports that it is ready and sends events through the
 * host.
 */
#include "commands/page_link_commands.hpp"

#include <utility>

namespace ombrel {

namespace {

struct EmitArgs {
  std::string event;
  Json payload;
};

Result<EmitArgs> decode_emit(const ArgReader& args) {
  auto event = args.text("event");
  if (!event) return event.error();
  // The payload is optional: an event sent without one goes out with null.
  const Json* payload = args.find("payload");
  return EmitArgs{std::move(*event), payload != nullptr ? *payload : Json(nullptr)};
}

}  // namespace

void add_page_link_commands(CommandRegistry& registry, PageLinkPort& port) {
  registry.add("shell:ready", no_args, [&port](NoArgs, CommandCall& call) {
    // Answered before the port is told, so the reply is handed over ahead of any held events the
    // port then releases.
    call.reply.resolve(nullptr);
    port.page_ready(call.window_label);
  });
  registry.add("shell:emit", decode_emit, [&port](EmitArgs args, CommandCall& call) {
    port.emit(std::move(args.event), std::move(args.payload));
    call.reply.resolve(nullptr);
  });
}

}  // namespace ombrel
