/*
 * Answers one command with the zone's size and the tray status as JSON, and returns false for
 * others, leaving the reply untouched.
 */
#include "shell/automation_service.hpp"

#include <mutex>

namespace ombrel::shell {

bool AutomationService::handle(WebWindow&, const PageMessage& message, MessageReply& reply) {
  if (message.command != "shell:automation.state") return false;
  Json state = Json::object();
  state["zone"] = {{"width", zone_->width.load()}, {"height", zone_->height.load()}};
  {
    std::lock_guard lock(tray_->mutex);
    state["trayStatus"] = tray_->state.status;
  }
  // Invalid UTF-8 becomes a replacement character here; the library's default handler would throw.
  reply.resolve_json(state.dump(-1, ' ', false, Json::error_handler_t::replace));
  return true;
}

}  // namespace ombrel::shell
