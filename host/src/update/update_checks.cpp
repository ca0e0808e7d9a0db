/*
 * Looks for a newer release, installs it and tells the page, the menu and the notifications about
 * it. Two paths start an attempt, the periodic schedule and a check from the menu; both claim
 * attempt_running_ under mutex_ and end in run_attempt(), so one attempt runs at a time within an
 * UpdateTasks. A menu check that finds one running joins it through menu_waiting_ and gets its
 * answer. Once an outcome is cannot_install, halted_ stays set and no further attempt starts. The
 * jobs run on threads that the destructor wakes and joins.
 */
#include "update/update_checks.hpp"
#include "core/wire_events.hpp"

#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>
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

AttemptResult install_ready_update(const UpdateCheckPorts& ports,
                                   const std::function<bool()>& wait_a_moment) {
  auto got = ports.get_updater();
  if (!got) return {UpdateOutcome::failed};
  UpdaterPort& updater = **got;
  // Before the manifest is fetched: a folder that cannot be written makes every check useless.
  if (!updater.can_install()) return {UpdateOutcome::cannot_install};
  // Tries until the hold is gained. A false from wait_a_moment, or no function at all, ends the
  // attempt as failed; run_attempt() passes a 250 ms sleep that returns false once the tasks are
  // stopping.
  while (true) {
    const auto held = updater.hold();
    if (!held) return {UpdateOutcome::failed};
    if (*held) break;
    // Another process running this executable checks or installs; what it installs is on disk when it ends.
    if (!wait_a_moment || !wait_a_moment()) return {UpdateOutcome::failed};
  }
  // Copied so the lock is free again before record_ready_version(), which takes the same mutex
  // itself.
  std::optional<std::string> waiting;
  {
    const std::lock_guard lock{ports.tray.mutex};
    waiting = ports.tray.state.ready_version;
  }
  // Asked only after the hold is gained, because the process waited for may have just installed a
  // version; that one is then recorded without a download.
  if (auto elsewhere = updater.installed_elsewhere(waiting)) {
    record_ready_version(ports.tray, *elsewhere, ports.tray_item, ports.post_to_main);
    return {UpdateOutcome::installed, *elsewhere};
  }
  auto found = updater.check(waiting);
  if (!found) return {UpdateOutcome::failed, {}, updater.history()};
  if (!found->has_value()) return {UpdateOutcome::up_to_date, {}, updater.history()};
  const std::string version = (*found)->version;
  if (auto installed = updater.download_and_install(**found); !installed) {
    if (installed.error().kind == ErrorKind::no_space) return {UpdateOutcome::no_space, version};
    return {UpdateOutcome::failed, {}, updater.history()};
  }
  record_ready_version(ports.tray, version, ports.tray_item, ports.post_to_main);
  return {UpdateOutcome::installed, version};
}

void announce_update(const UpdateCheckPorts& ports, const std::string& version) {
  ports.page_link.emit(std::string{wire_events::push_show}, update_push_payload(version));
  ports.notifications.post(std::string{kUpdateNotificationTitle}, update_notification_body(version), [] {});
}

namespace {

std::tm local_time(std::int64_t seconds) {
  const auto time = static_cast<std::time_t>(seconds);
  std::tm parts{};
  localtime_r(&time, &parts);
  return parts;
}

}  // namespace

// Uses the machine's time zone. In UTC, 0 gives tm_mday 1, tm_mon 0 and tm_year 70, so the text is
// "1 January 1970".
std::string calendar_day(std::int64_t seconds) {
  static constexpr std::array<const char*, 12> kMonths{"January",   "February", "March",    "April",
                                                       "May",       "June",     "July",     "August",
                                                       "September", "October",  "November", "December"};
  const std::tm parts = local_time(seconds);
  return std::to_string(parts.tm_mday) + " " + kMonths.at(static_cast<std::size_t>(parts.tm_mon)) + " " +
         std::to_string(parts.tm_year + 1900);
}

std::string calendar_moment(std::int64_t seconds) {
  const std::tm parts = local_time(seconds);
  std::array<char, 8> clock{};
  std::snprintf(clock.data(), clock.size(), "%02d:%02d", parts.tm_hour, parts.tm_min);
  return calendar_day(seconds) + ", " + clock.data();
}

std::optional<Json> update_check_answer(const AttemptResult& result) {
  const auto answer = [](const char* title, const std::string& body) {
    return Json{{"kind", "update-check"}, {"title", title}, {"body", body}};
  };
  // What tells a feed that stopped moving from one with nothing new.
  const auto& history = result.history;
  // A time of 0 counts as unknown, so the texts below leave out the release date.
  const bool has_release = history && history->newest_release > 0;
  const std::string newest = has_release ? calendar_day(history->newest_release) : std::string{};
  switch (result.outcome) {
    case UpdateOutcome::up_to_date:
      return answer("You\u2019re up to date", "This is the newest version of Ombrel." +
                                                  (has_release ? " Newest release: " + newest + "." : ""));
    case UpdateOutcome::failed: {
      std::string body = "Please try again later.";
      if (history && history->checked_at > 0) {
        body += " Last checked " + calendar_moment(history->checked_at) +
                (has_release ? "; newest release: " + newest : "") + ".";
      }
      return answer("Couldn\u2019t check for updates", body);
    }
    case UpdateOutcome::no_space:
      return answer("Not enough space to update",
                    "Version " + result.version + " was found, but the disk that holds Ombrel is full.");
    case UpdateOutcome::cannot_install:
      return answer("Can\u2019t update here", "Ombrel\u2019s folder can\u2019t be written.");
    // No text for these two: an installed version already reached the menu through
    // record_ready_version(), and a skipped attempt leaves the answer to the one still running.
    case UpdateOutcome::installed:
    case UpdateOutcome::skipped:
      break;
  }
  return std::nullopt;
}

// The period is counted from the end of an attempt, so a long download pushes the next check back.
// The loop ends when a wait returns false or the outcome is cannot_install.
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

// stopping_ changes under the lock so that a sleeper cannot miss it between its test and its wait.
// The joins run without the lock, because a job may still need mutex_ to finish; tasks_ no longer
// changes then, as spawn() returns early once stopping_ is set.
UpdateTasks::~UpdateTasks() {
  {
    const std::lock_guard lock{mutex_};
    stopping_ = true;
  }
  wake_.notify_all();
  if (on_stop_) on_stop_();
  for (auto& task : tasks_) task.thread.join();
}

// True after the full length, false as soon as stopping begins, also when it began before the
// call.
bool UpdateTasks::sleep_for(std::chrono::milliseconds length) {
  std::unique_lock lock{mutex_};
  return !wake_.wait_for(lock, length, [this] { return stopping_; });
}

void UpdateTasks::spawn(std::function<void()> job) {
  const std::lock_guard lock{mutex_};
  if (stopping_) return;
  // Finished threads are joined here, so the list does not grow with each menu check. done is set
  // after the job has ended, so a join under mutex_ cannot wait for a job that wants the same
  // lock.
  tasks_.remove_if([](Task& task) {
    if (!task.done->load()) return false;
    task.thread.join();
    return true;
  });
  auto done = std::make_shared<std::atomic<bool>>(false);
  tasks_.push_back(Task{std::thread([job = std::move(job), done] {
                          try {
                            job();
                          } catch (...) {
                            // An update that fails in any way is dropped.
                          }
                          *done = true;
                        }),
                        done});
}

// The caller has set attempt_running_ before; this clears it even when the attempt throws.
AttemptResult UpdateTasks::run_attempt() {
  AttemptResult result;
  try {
    result = install_ready_update(ports_, [this] { return sleep_for(std::chrono::milliseconds(250)); });
  } catch (...) {
    // An update that fails in any way is dropped; the next attempt must still be able to start.
  }
  bool answer = false;
  {
    // Both flags change in one locked step: a menu check that arrived earlier is answered by this
    // attempt, and a later one no longer joins it.
    const std::lock_guard lock{mutex_};
    attempt_running_ = false;
    answer = std::exchange(menu_waiting_, false);
    if (result.outcome == UpdateOutcome::cannot_install) halted_ = true;
  }
  if (answer) answer_menu(result);
  return result;
}

void UpdateTasks::answer_menu(const AttemptResult& result) {
  if (auto payload = update_check_answer(result))
    ports_.page_link.emit(std::string{wire_events::push_show}, std::move(*payload));
}

void UpdateTasks::spawn_update_checks() {
  spawn([this] {
    run_update_schedule(
        waits_, [this](int seconds) { return sleep_for(std::chrono::seconds(seconds)); },
        [this] {
          {
            const std::lock_guard lock{mutex_};
            // This outcome makes run_update_schedule() return, which ends the periodic checks.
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
      menu_waiting_ = true;
      // Joins the running attempt, which answers when it ends.
      if (attempt_running_) return;
      attempt_running_ = true;
    }
  }
  if (halted) {
    answer_menu(AttemptResult{UpdateOutcome::cannot_install});
    return;
  }
  spawn([this] { (void)run_attempt(); });
}

}  // namespace ombrel
