#pragma once
// When the updater runs and what each outcome does: the shared attempt, the periodic task and the one-shot
// check from the menu. Every failure is silent.

#include <atomic>
#include <condition_variable>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "commands/notification_commands.hpp"
#include "commands/page_link_commands.hpp"
#include "core/json.hpp"
#include "core/result.hpp"
#include "core/shared_state.hpp"
#include "tray/tray_menu.hpp"
#include "update/updater.hpp"

namespace ombrel {

struct UpdateWaits {
  int first_seconds = 8;
  int period_seconds = 6 * 60 * 60;
};

// What an announced update shows.
Json update_push_payload(const std::string& version);
inline constexpr std::string_view kUpdateNotificationTitle = "Ombrel is ready to update";
std::string update_notification_body(const std::string& version);

struct UpdateCheckPorts {
  std::function<Result<std::unique_ptr<UpdaterPort>>()> get_updater;
  SharedTrayState& tray;
  TrayMenuPort& tray_item;
  PostToMain post_to_main;
  PageLinkPort& page_link;
  NotificationPort& notifications;
};

// One attempt: check, then download, verify and install; records the version and has the menu rebuilt.
// The installed version, or nullopt when any step failed.
std::optional<std::string> install_ready_update(const UpdateCheckPorts& ports);

// The page's notice and the system notification; failures to deliver are dropped.
void announce_update(const UpdateCheckPorts& ports, const std::string& version);

// The periodic task: wait, then attempt and announce a success, then wait a period, for ever. Stops only
// when `wait` answers false (the process is ending).
void run_update_schedule(const UpdateWaits& waits, const std::function<bool(int seconds)>& wait,
                         const std::function<std::optional<std::string>()>& attempt,
                         const std::function<void(const std::string& version)>& announce);

// The checks' background threads. They live until the process winds down, when waits end at once and
// `on_stop` can cut a transfer short; the destructor joins them.
class UpdateTasks {
 public:
  UpdateTasks(UpdateCheckPorts ports, UpdateWaits waits, std::function<void()> on_stop = {})
      : ports_(std::move(ports)), waits_(waits), on_stop_(std::move(on_stop)) {}
  ~UpdateTasks();
  UpdateTasks(const UpdateTasks&) = delete;
  UpdateTasks& operator=(const UpdateTasks&) = delete;

  // Starts the periodic task and returns at once.
  void spawn_update_checks();
  // Starts one attempt and returns at once; it announces only through the menu.
  void spawn_single_update_check();

 private:
  // Sleeps `seconds`; false when the process is ending.
  bool wait_seconds(int seconds);
  void spawn(std::function<void()> job);

  UpdateCheckPorts ports_;
  UpdateWaits waits_;
  std::function<void()> on_stop_;
  struct Task {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
  };
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::list<Task> tasks_;  // finished one-shot checks are joined when the next starts
};

}  // namespace ombrel
