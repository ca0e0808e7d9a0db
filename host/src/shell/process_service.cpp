/*
 * Checks a page's exit code, answers, then has the application exit.
 */
#include "shell/process_service.hpp"

#include "commands/command_args.hpp"

namespace ombrel::shell {

bool ProcessService::handle(WebWindow&, const PageMessage& message, MessageReply& reply) {
  if (message.command != "shell:process.exit") return false;
  ArgReader args(message.command, message.args);
  const auto code = args.unsigned32("code");
  if (!code) {
    reply.reject(args.error());
  } else if (*code > 255) {
    // An exit status keeps only its low eight bits, so 256 would reach the parent as 0.
    reply.reject("invalid args for command shell:process.exit: code must be 0 to 255");
  } else {
    reply.resolve_json("null");
    app_.exit(static_cast<int>(*code));
  }
  return true;
}

}  // namespace ombrel::shell
