/*
 * Answers the pages' "shell:" messages by comparing the command name with a fixed set. A branch
 * that matches settles the reply itself and returns true; false means the name was not taken and
 * the reply is untouched. Arguments are checked before anything is emitted or the application is
 * told to exit.
 */
#include "shell/shell_services.hpp"

#include <mutex>
#include <string>

#include "commands/command_args.hpp"

namespace ombrel::shell {

bool ShellServices::handle(WebWindow& sender, const PageMessage& message, MessageReply& reply) {
  const std::string_view name = message.command;
  if (name == "shell:ready") {
    reply.resolve_json("null");
    app_.page_ready(sender);
    return true;
  }
  if (name == "shell:emit") {
    ArgReader args(name, message.args);
    const auto event = args.text("event");
    if (!event) {
      reply.reject(args.error());
      return true;
    }
    // A missing payload becomes null, so listeners get a value either way.
    app_.emit(*event, message.args.contains("payload") ? message.args["payload"] : Json(nullptr));
    reply.resolve_json("null");
    return true;
  }
  if (name == "shell:process.exit") {
    ArgReader args(name, message.args);
    const auto code = args.unsigned32("code");
    // An exit status keeps eight bits on Linux: 256 would reach the parent process as 0, a
    // success, so it is refused.
    if (!code || *code > 255) {
      reply.reject(code ? "invalid args for shell:process.exit: code must be 0 to 255" : args.error());
      return true;
    }
    // Answered before exit() is called, while the application is still running.
    reply.resolve_json("null");
    app_.exit(static_cast<int>(*code));
    return true;
  }
  // No notification service yet: permission reads as not granted and nothing is ever posted.
  if (name == "shell:notification.is_permission_granted") {
    reply.resolve_json("false");
    return true;
  }
  if (name == "shell:notification.request_permission") {
    reply.resolve_json("\"denied\"");
    return true;
  }
  // Without the automation option this falls through to false, just like an unknown name.
  if (name == "shell:automation.state" && app_.options().automation) {
    reply.resolve_json(automation_state().dump());
    return true;
  }
  return false;
}

Json ShellServices::automation_state() {
  Json state = Json::object();
  state["zone"] = {{"width", zone_->width.load()}, {"height", zone_->height.load()}};
  // Held until the return, so the status is copied under the tray's lock.
  std::lock_guard lock(tray_->mutex);
  state["trayStatus"] = tray_->state.status;
  return state;
}

}  // namespace ombrel::shell
