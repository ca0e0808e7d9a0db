/*
 * Opens the probe window on request and answers null whether it was just created or already there.
 */
#include "shell/probe_window_service.hpp"

namespace ombrel::shell {

bool ProbeWindowService::handle(WebWindow&, const PageMessage& message, MessageReply& reply) {
  // For other commands the reply stays untouched and false is returned.
  if (message.command != "shell:automation.open_probe") return false;
  // Opening it twice keeps the one window.
  if (app_.find_window("probe") == nullptr) {
    WindowSpec spec;
    spec.title = "Ombrel probe";
    spec.width = 420;
    spec.height = 320;
    WebWindow& window = app_.create_window("probe", "index.html?window=settings", spec);
    window.load();
    window.show();
  }
  reply.resolve_json("null");
  return true;
}

}  // namespace ombrel::shell
