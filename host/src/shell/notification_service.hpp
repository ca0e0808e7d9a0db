#pragma once
// System notifications for pages: "shell:notification.*", through libnotify.
// Notifications are "granted" exactly when a notification server answers on the session bus;
// there is no user prompt on this platform, so the answer is never undecided.

#include <memory>

#include "services/serial_worker.hpp"
#include "shell/shell_service.hpp"

namespace ombrel::shell {

class NotificationService final : public ShellService {
 public:
  NotificationService();
  ~NotificationService() override;
  NotificationService(const NotificationService&) = delete;
  NotificationService& operator=(const NotificationService&) = delete;

  bool handle(WebWindow& sender, const PageMessage& message, MessageReply& reply) override;

 private:
  struct Link;
  // Touched only on the worker's thread, and destroyed after it.
  std::unique_ptr<Link> link_;
  // libnotify's calls wait on the bus: they run here, one at a time, so a slow or hung server
  // never stalls the windows.
  SerialWorker worker_;
};

}  // namespace ombrel::shell
