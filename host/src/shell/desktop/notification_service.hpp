#pragma once
// The notification commands' port, through libnotify. Notifications are "granted" exactly when a
// notification server answers on the session bus.

#include <memory>

#include "commands/notification_commands.hpp"
#include "storage/serial_worker.hpp"

namespace ombrel::shell {

class NotificationService final : public NotificationPort {
 public:
  NotificationService();
  ~NotificationService() override;
  NotificationService(const NotificationService&) = delete;
  NotificationService& operator=(const NotificationService&) = delete;

  void server_answers(std::function<void(bool)> answer) override;
  void post(std::string title, std::string body, std::function<void()> done) override;

 private:
  struct Link;
  // Touched only on the worker's thread, and destroyed after it.
  std::unique_ptr<Link> link_;
  // libnotify's calls wait on the bus: they run here, one at a time, so a slow or hung server
  // never stalls the windows.
  SerialWorker worker_;
};

}  // namespace ombrel::shell
