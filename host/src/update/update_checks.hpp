#pragma once
// When the updater runs and what each outcome does: the shared attempt, the periodic task and the one-shot
// check from the menu. One attempt runs at a time. The periodic task is silent about failures; a check the
// user asked for from the menu answers in the notch when it finds nothing new or fails.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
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
#include "tray/tray_menu.hpp"
#include "tray/tray_state.hpp"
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

enum class UpdateOutcome {
  installed,       // a newer release now waits for a restart
  up_to_date,      // nothing newer than what runs and what waits
  failed,          // no updater, network, manifest, signature, download or install
  cannot_install,  // the executable's folder cannot be written: checking again is of no use this run
  no_space,        // a newer release was found but the disk has no room for it
  skipped,         // another attempt was running
};

struct AttemptResult {
  UpdateOutcome outcome = UpdateOutcome::failed;
  std::string version{};                // the installed version, or the one the disk had no room for
  std::optional<FeedRecord> history{};  // what this feed's checks found, for the menu's answer
};

// One attempt: check for a release newer than the running one, the one waiting and the installed file,
// then download, verify and install; records the version and has the menu rebuilt. A newer version
// another process already installed is recorded as this one's. While another process running the same
// executable is at it, `wait_a_moment` is called between tries to take its turn; it answers false (or
// is empty) to give up.
AttemptResult install_ready_update(const UpdateCheckPorts& ports,
                                   const std::function<bool()>& wait_a_moment = {});

// The page's notice and the system notification; failures to deliver are dropped.
void announce_update(const UpdateCheckPorts& ports, const std::string& version);

// The menu check's answer when it installed nothing: one notice in the notch ("push:show" with kind
// "update-check"), with the date of the newest release the feed signed and when a check last held;
// nullopt for an outcome that needs no answer.
std::optional<Json> update_check_answer(const AttemptResult& result);

// "1 December 2026" and "3 January 2027, 14:02" in local time, in English whatever the locale, as the
// rest of the interface.
std::string calendar_day(std::int64_t seconds);
std::string calendar_moment(std::int64_t seconds);

// The periodic task: wait, then attempt and announce a version not announced before, then wait a period.
// Ends when `wait` answers false (the process is ending) or the folder cannot be written.
void run_update_schedule(const UpdateWaits& waits, const std::function<bool(int seconds)>& wait,
                         const std::function<AttemptResult()>& attempt,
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
  // Starts one attempt and returns at once, or joins the one running; an installed update shows only in
  // the menu, any other outcome is answered once in the notch.
  void spawn_single_update_check();

 private:
  // Runs the attempt the caller began (with `attempt_running_` set) and answers a menu check waiting on it.
  AttemptResult run_attempt();
  void answer_menu(const AttemptResult& result);
  // Sleeps `length` (a period, or a moment while another process holds the update lock); false when the
  // process is ending.
  bool sleep_for(std::chrono::milliseconds length);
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
  bool attempt_running_ = false;
  bool menu_waiting_ = false;  // a menu check asked for the running attempt's outcome
  bool halted_ = false;        // the folder cannot be written: no attempt until the next start
  std::list<Task> tasks_;      // finished one-shot checks are joined when the next starts
};

}  // namespace ombrel
