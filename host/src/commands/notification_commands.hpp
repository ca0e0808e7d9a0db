#pragma once
// System notifications: shell:notification.is_permission_granted, .request_permission and .notify.

#include <functional>
#include <string>

#include "commands/command_registry.hpp"

namespace ombrel {

class NotificationPort {
 public:
  virtual ~NotificationPort() = default;
  // Whether a notification server answers; `answer` is called once, from any thread.
  virtual void server_answers(std::function<void(bool)> answer) = 0;
  // Shows a notification; failures are swallowed, as a notification is never essential. `done` is called
  // once it was handed over, from any thread.
  virtual void post(std::string title, std::string body, std::function<void()> done) = 0;
};

void add_notification_commands(CommandRegistry& registry, NotificationPort& port);

}  // namespace ombrel
