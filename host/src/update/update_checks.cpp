/*
 * Runs update attempts on background threads and reports their outcomes. The periodic schedule and
 * the menu check both go through run_attempt, which calls install_ready_update and then settles
 * the shared flags. `mutex_` guards those flags and the task list: `attempt_running_` keeps
 * attempts from overlapping, `menu_waiting_` records that someone wants an answer, and `halted_`
 * ends checking for this run. The tray state has its own mutex. Network work, announcements and
 * answers happen with neither lock held here.
 */
#include "update/update_checks.hpp"
#include "core/wire_events.hpp"

#include <chrono>
#include <utility>

namespace ombrel {

Json update_push_payload(const std::string& version) {
  return Json{{"kind", "update"},
              {"title", "Ready to update"},
              {"body", "Version " + version + " is ready."},
              {"version", version}};
}

std::string update_notification_body(const std::string& version) {
  return "Version " + version + " installs when you quit \u2014 or restart now from the menu bar.";
}

AttemptResult install_ready_update(const UpdateCheckPorts& ports) {
  auto updater = ports.get_updater();
  if (!updater) return {UpdateOutcome::failed};
  // Before the manifest is fetched: a folder that cannot be written makes every check useless.
  if (!(*updater)->can_install()) return {UpdateOutcome::cannot_install};
  // The waiting version is copied out so the tray lock is not held during the network work below.
  std::optional<std::string> waiting;
  {
    const std::lock_guard lock{ports.tray.mutex};
    waiting = ports.tray.state.ready_version;
  }
  auto found = (*updater)->check(waiting);
  if (!found) return {UpdateOutcome::failed};
  if (!found->has_value()) return {UpdateOutcome::up_to_date};
  const std::string version = (*found)->version;
  if (!(*updater)->download_and_install(**found)) return {UpdateOutcome::failed};
  // Recorded after the install has succeeded, so a failed download never shows as ready.
  record_ready_version(ports.tray, version, ports.tray_item, ports.post_to_main);
  return {UpdateOutcome::installed, version};
}

void announce_update(const UpdateCheckPorts& ports, const std::string& version) {
  ports.page_link.emit(std::string{wire_events::push_show}, update_push_payload(version));
  ports.notifications.post(std::string{kUpdateNotificationTitle}, update_notification_body(version), [] {});
}

std::optional<Json> update_check_answer(UpdateOutcome outcome) {
  const auto answer = [](const char* title, const char* body) {
    return Json{{"kind", "update-check"}, {"title", title}, {"body", body}};
  };
  switch (outcome) {
    case UpdateOutcome::up_to_date:
      return answer("You\u2019re up to date", "This is the newest version of Ombrel.");
    case UpdateOutcome::failed:
      return answer("Couldn\u2019t check for updates", "Please try again later.");
    case UpdateOutcome::cannot_install:
      return answer("Can\u2019t update here", "Ombrel\u2019s folder can\u2019t be written.");
    // An installed update already shows in the menu, and a skipped attempt has nothing to report.
    case UpdateOutcome::installed:
    case UpdateOutcome::skipped:
      break;
  }
  return std::nullopt;
}

// With the default waits the first attempt starts after 8 seconds and the next one 21600 seconds
// after the previous attempt and its announcement have ended. Failed, up-to-date and skipped
// outcomes simply lead to the next wait.
void run_update_schedule(const UpdateWaits& waits, const std::function<bool(int seconds)>& wait,
                         const std::function<AttemptResult()>& attempt,
                         const std::function<void(const std::string& version)>& announce) {
  if (!wait(waits.first_seconds)) return;
  std::optional<std::string> announced;
  while (true) {
    const AttemptResult result = attempt();
    if (result.outcome == UpdateOutcome::cannot_install) return;
    // A version is announced once, however often it is seen.
    if (result.outcome == UpdateOutcome::installed && announced != result.version) {
      announced = result.version;
      announce(result.version);
    }
    if (!wait(waits.period_seconds)) return;
  }
}

UpdateTasks::~UpdateTasks() {
  {
    // The flag is set under the lock so a thread about to sleep in wait_seconds cannot miss the
    // wake-up.
    const std::lock_guard lock{mutex_};
    stopping_ = true;
  }
  wake_.notify_all();
  // This must come before the joins, which would otherwise wait for a running transfer to finish
  // by itself.
  if (on_stop_) on_stop_();
  // Joined without the lock, since a finishing attempt needs `mutex_` itself and would deadlock.
  // The list cannot grow meanwhile, because spawn returns once `stopping_` is set.
  for (auto& task : tasks_) task.thread.join();
}

bool UpdateTasks::wait_seconds(int seconds) {
  std::unique_lock lock{mutex_};
  // The predicate absorbs spurious wake-ups, and a wait begun after stopping returns false at
  // once.
  return !wake_.wait_for(lock, std::chrono::seconds(seconds), [this] { return stopping_; });
}

void UpdateTasks::spawn(std::function<void()> job) {
  const std::lock_guard lock{mutex_};
  if (stopping_) return;
  // `done` is the thread's last step, so these joins are brief and cannot wait on a job that needs
  // the lock held here.
  tasks_.remove_if([](Task& task) {
    if (!task.done->load()) return false;
    task.thread.join();
    return true;
  });
  auto done = std::make_shared<std::atomic<bool>>(false);
  tasks_.push_back(Task{std::thread([job = std::move(job), done] {
                          // An exception leaving a thread's function would end the whole process.
                          try {
                            job();
                          } catch (...) {
                            // An update that fails in any way is dropped.
                          }
                          *done = true;
                        }),
                        done});
}

AttemptResult UpdateTasks::run_attempt() {
  AttemptResult result;
  // `result` starts out as failed, so an exception is reported as a failure and the flags below
  // are still reset.
  try {
    result = install_ready_update(ports_);
  } catch (...) {
    // An update that fails in any way is dropped; the next attempt must still be able to start.
  }
  bool answer = false;
  {
    // Both flags change in one locked step, so a menu check arriving now either was counted in
    // `menu_waiting_` or finds no attempt running and starts its own.
    const std::lock_guard lock{mutex_};
    attempt_running_ = false;
    answer = std::exchange(menu_waiting_, false);
    // The periodic task sees this flag at its next turn and ends, even if a menu check set it.
    if (result.outcome == UpdateOutcome::cannot_install) halted_ = true;
  }
  if (answer) answer_menu(result.outcome);
  return result;
}

void UpdateTasks::answer_menu(UpdateOutcome outcome) {
  if (auto payload = update_check_answer(outcome))
    ports_.page_link.emit(std::string{wire_events::push_show}, std::move(*payload));
}

void UpdateTasks::spawn_update_checks() {
  spawn([this] {
    run_update_schedule(
        waits_, [this](int seconds) { return wait_seconds(seconds); },
        [this] {
          {
            // Testing and setting `attempt_running_` under one lock is what keeps two attempts
            // from starting together.
            const std::lock_guard lock{mutex_};
            if (halted_) return AttemptResult{UpdateOutcome::cannot_install};
            // A menu check is at it: its outcome stands for this period too.
            if (attempt_running_) return AttemptResult{UpdateOutcome::skipped};
            attempt_running_ = true;
          }
          return run_attempt();
        },
        [this](const std::string& version) { announce_update(ports_, version); });
  });
}

void UpdateTasks::spawn_single_update_check() {
  bool halted = false;
  {
    const std::lock_guard lock{mutex_};
    if (stopping_) return;
    halted = halted_;
    if (!halted) {
      // Set before the test below, so a running attempt finds the request when it ends. Several
      // clicks during one attempt share a single answer.
      menu_waiting_ = true;
      // Joins the running attempt, which answers when it ends.
      if (attempt_running_) return;
      attempt_running_ = true;
    }
  }
  if (halted) {
    answer_menu(UpdateOutcome::cannot_install);
    return;
  }
  // The locked block has to end before this call, because spawn takes the same non-recursive
  // mutex.
  spawn([this] { (void)run_attempt(); });
}

}  // namespace ombrel
