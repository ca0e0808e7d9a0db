#include "shell/notification_service.hpp"

namespace ombrel::shell {

// No notification server is spoken to yet: permission reads as not granted, so nothing is posted.
bool NotificationService::handle(WebWindow&, const PageMessage& message, MessageReply& reply) {
  if (message.command == "shell:notification.is_permission_granted") {
    reply.resolve_json("false");
    return true;
  }
  if (message.command == "shell:notification.request_permission") {
    reply.resolve_json("\"denied\"");
    return true;
  }
  return false;
}

}  // namespace ombrel::shell
