/*
 * Answers a page's readiness notice and relays the events it emits to the application, returning
 * false for other commands.
 */
#include "shell/page_link_service.hpp"

#include "commands/command_args.hpp"

namespace ombrel::shell {

bool PageLinkService::handle(WebWindow& sender, const PageMessage& message, MessageReply& reply) {
  if (message.command == "shell:ready") {
    reply.resolve_json("null");
    app_.page_ready(sender);
    return true;
  }
  if (message.command == "shell:emit") {
    ArgReader args(message.command, message.args);
    const auto event = args.text("event");
    if (!event) {
      reply.reject(args.error());
      return true;
    }
    // An event sent without a payload goes out with null, so a listener still gets a value.
    app_.emit(*event, message.args.contains("payload") ? message.args["payload"] : Json(nullptr));
    reply.resolve_json("null");
    return true;
  }
  return false;
}

}  // namespace ombrel::shell
