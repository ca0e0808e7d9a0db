#include "update/update_checks.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ombrel {
namespace {

using namespace std::chrono_literals;

// An updater whose every step answers as the case says, recording what it was asked.
class ScriptedUpdater final : public UpdaterPort {
 public:
  // A default-constructed Result<void> counts as success, so an updater nobody arranged can
  // install, finds 2.4.0 and installs it. Each case overrides just the step it wants to go wrong.
  Result<void> writable;
  Result<std::optional<Release>> found = std::optional<Release>{Release{.version = "2.4.0"}};
  Result<void> installed;
  int busy = 0;  // how often hold() finds another process at it
  std::optional<std::string> elsewhere;
  std::optional<FeedRecord> seen;
  // Points at a vector the test owns, which must outlive the updater, since the code under test
  // destroys the updater when it likes. Null means nothing is recorded.
  std::vector<std::string>* calls = nullptr;
  std::function<void()> while_checking;  // runs inside check
  Result<void> can_install() override {
    if (calls != nullptr) calls->emplace_back("can_install");
    return writable;
  }
  Result<bool> hold() override {
    if (calls != nullptr) calls->emplace_back("hold");
    // The counter is compared before it is lowered: with busy = 2 the answers are false, false,
    // true, and with 0 the first call already gets the turn.
    return busy-- <= 0;
  }
  // Neither this question nor history() is recorded, so the expected call lists say nothing about
  // when or how often they are asked.
  std::optional<std::string> installed_elsewhere(const std::optional<std::string>& /*waiting*/) override {
    return elsewhere;
  }
  std::optional<FeedRecord> history() override { return seen; }
  Result<std::optional<Release>> check(const std::optional<std::string>& waiting) override {
    // The version already waiting is written into the entry, "-" when there is none, which lets a
    // case prove what the check was told.
    if (calls != nullptr) calls->push_back("check " + waiting.value_or("-"));
    if (while_checking) while_checking();
    return found;
  }
  Result<void> download_and_install(const Release& release) override {
    // Recorded before the answer is known, so a failing install still shows up in the expected
    // calls.
    if (calls != nullptr) calls->push_back("install " + release.version);
    return installed;
  }
};

// The status item, the pages and the notification server at once.
class Recorder final : public TrayMenuPort, public PageLinkPort, public NotificationPort {
 public:
  std::vector<std::string> calls;  // read once the writers are done, or through count()
  // Takes the lock because attempts may still be adding entries while a test polls. Reading the
  // vector directly at that time would be a data race.
  std::size_t count() {
    const std::lock_guard lock{mutex_};
    return calls.size();
  }
  // Just one title is kept, the third from the end, where the restart entry stands once an update
  // is ready. The menu must have at least three entries, or the unsigned subtraction wraps around.
  void attach_menu(const TrayMenu& menu) override { add("menu " + menu[menu.size() - 3].title); }
  void set_title(std::string_view /*text*/) override {}
  void page_ready(std::string_view /*label*/) override {}
  void emit(std::string event, Json payload) override { add("emit " + event + " " + payload.dump()); }
  // Pages count as settled at once, and the notification server below as answering, so callbacks
  // run on the caller's thread before the call returns and no test has to wait for either.
  void when_pages_settled(std::function<void()> then) override { then(); }
  void server_answers(std::function<void(bool)> answer) override { answer(true); }
  void post(std::string title, std::string body, std::function<void()> done) override {
    add("notify " + title + " | " + body);
    // Reported as done only after the entry is in, so whoever continues from here finds the
    // notification recorded.
    done();
  }

 private:
  void add(std::string call) {
    const std::lock_guard lock{mutex_};
    calls.push_back(std::move(call));
  }
  std::mutex mutex_;
};

// One test's whole world. The ports capture this object's address, so it must stay where it is and
// outlive any UpdateTasks built from them; the tests therefore declare it first.
struct Harness {
  SharedTrayState tray;
  Recorder recorder;
  std::mutex jobs_mutex;
  std::deque<std::function<void()>> jobs;  // the main thread's queue
  std::function<Result<std::unique_ptr<UpdaterPort>>()> get_updater;

  UpdateCheckPorts ports() {
    // Looks the function up at each call rather than copying it, so a test sets get_updater before
    // an attempt starts, not necessarily before ports() is called.
    return UpdateCheckPorts{.get_updater = [this] { return get_updater(); },
                            .tray = tray,
                            .tray_item = recorder,
                            .post_to_main =
                                [this](std::function<void()> job) {
                                  const std::lock_guard lock{jobs_mutex};
                                  jobs.push_back(std::move(job));
                                },
                            .page_link = recorder,
                            .notifications = recorder};
  }
  void run_main_jobs() {
    // The lock is held while the jobs run, and std::mutex is not recursive: a job that posted
    // another one from here would deadlock.
    const std::lock_guard lock{jobs_mutex};
    for (auto& job : jobs) job();
    jobs.clear();
  }
};

TEST(InstallReadyUpdate, RecordsAndRebuildsOnlyAfterAnInstallSucceeded) {
  const std::vector<std::string> all{"can_install", "hold", "check -", "install 2.4.0"};
  const struct {
    const char* name;
    bool has_updater;
    // Put into the tray state as the ready version before the attempt; unless the attempt installs
    // something, it must still be there afterwards.
    std::optional<std::string> waiting;
    std::function<void(ScriptedUpdater&)> arrange;
    std::vector<std::string> updater_calls;
    UpdateOutcome outcome;
    std::string version;  // what the attempt reports
    int moments = 0;      // waits for another process's turn to end (the test lets it wait 3)
  } cases[] = {
      {"installed", true, std::nullopt, [](ScriptedUpdater&) {}, all, UpdateOutcome::installed, "2.4.0"},
      {"newer than the one waiting: the check is told what waits",
       true,
       "2.3.5",
       [](ScriptedUpdater&) {},
       {"can_install", "hold", "check 2.3.5", "install 2.4.0"},
       UpdateOutcome::installed,
       "2.4.0"},
      {"no updater", false, std::nullopt, [](ScriptedUpdater&) {}, {}, UpdateOutcome::failed, ""},
      {"folder not writable: not even the manifest",
       true,
       std::nullopt,
       [](ScriptedUpdater& u) {
         u.writable = Error{ErrorKind::storage, "folder not writable"};
       },
       {"can_install"},
       UpdateOutcome::cannot_install,
       ""},
      {"another process checks: its turn is waited out, then this one checks",
       true,
       std::nullopt,
       [](ScriptedUpdater& u) { u.busy = 2; },
       {"can_install", "hold", "hold", "hold", "check -", "install 2.4.0"},
       UpdateOutcome::installed,
       "2.4.0",
       2},
      {"another process holds its turn past the waits: nothing is checked",
       true,
       std::nullopt,
       [](ScriptedUpdater& u) { u.busy = 10; },
       {"can_install", "hold", "hold", "hold", "hold"},
       UpdateOutcome::failed,
       "",
       3},
      {"another process installed 2.5.0: it waits for a restart here too, nothing is fetched",
       true,
       std::nullopt,
       [](ScriptedUpdater& u) { u.elsewhere = "2.5.0"; },
       {"can_install", "hold"},
       UpdateOutcome::installed,
       "2.5.0"},
      {"check fails",
       true,
       std::nullopt,
       [](ScriptedUpdater& u) {
         u.found = Error{ErrorKind::platform, "offline"};
       },
       {"can_install", "hold", "check -"},
       UpdateOutcome::failed,
       ""},
      {"no newer version",
       true,
       std::nullopt,
       [](ScriptedUpdater& u) { u.found = std::optional<Release>{}; },
       {"can_install", "hold", "check -"},
       UpdateOutcome::up_to_date,
       ""},
      {"download, signature or install fails", true, std::nullopt,
       [](ScriptedUpdater& u) {
         u.installed = Error{ErrorKind::invalid_argument, "bad signature"};
       },
       all, UpdateOutcome::failed, ""},
      {"the disk is full: the check held, and the version found is told", true, std::nullopt,
       [](ScriptedUpdater& u) {
         // Differs from the failure above only in the kind of error, yet here the version is
         // reported, because the answer to a menu check names it. It is still not recorded as
         // ready.
         u.installed = Error{ErrorKind::no_space, "disk full"};
       },
       all, UpdateOutcome::no_space, "2.4.0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    h.tray.state.ready_version = c.waiting;
    std::vector<std::string> updater_calls;
    // Builds a new updater for every request, while the list of calls lives in the test and
    // survives the updater.
    h.get_updater = [&]() -> Result<std::unique_ptr<UpdaterPort>> {
      if (!c.has_updater) return Error{ErrorKind::not_available, "no updater"};
      auto updater = std::make_unique<ScriptedUpdater>();
      updater->calls = &updater_calls;
      c.arrange(*updater);
      return std::unique_ptr<UpdaterPort>(std::move(updater));
    };
    int moments = 0;

    // The callback stands for one wait for the other process and grants three of them; a false
    // answer tells the attempt to give up.
    const AttemptResult result = install_ready_update(h.ports(), [&moments] { return ++moments <= 3; });

    EXPECT_EQ(updater_calls, c.updater_calls);
    const bool ready = c.outcome == UpdateOutcome::installed;
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(result.version, c.version);
    // A refused request for a wait is counted as well, so the count is capped at the three that
    // were granted.
    EXPECT_EQ(std::min(moments, 3), c.moments);
    // Only an install changes the ready version. In the full disk case the result says 2.4.0 while
    // the state stays empty.
    EXPECT_EQ(h.tray.state.ready_version, ready ? std::optional<std::string>{c.version} : c.waiting);
    // Nothing is shown by the attempt itself; the menu is rebuilt on the main thread afterwards.
    EXPECT_TRUE(h.recorder.calls.empty());
    h.run_main_jobs();
    EXPECT_EQ(h.recorder.calls, ready ? std::vector<std::string>{"menu Restart to Update to " + c.version}
                                      : std::vector<std::string>{});
  }
}

TEST(UpdateSchedule, WaitsEightSecondsThenAttemptsEverySixHoursAnnouncingEachVersionOnce) {
  const auto result = [](UpdateOutcome outcome, std::string version = {}) {
    return AttemptResult{outcome, std::move(version)};
  };
  // Each row scripts the results of successive attempts and lists the exact order of waits,
  // attempts and announcements that must follow.
  const struct {
    const char* name;
    std::vector<AttemptResult> outcomes;
    // In the first row 2.4.0 is installed by the first and third attempts but announced after the
    // first alone; 21600 is six hours in seconds. In the second row a plain failure keeps the
    // schedule going, and cannot_install ends it without another wait.
    std::vector<std::string> seen;
  } cases[] = {
      {"a version is announced once, a newer one again",
       {result(UpdateOutcome::installed, "2.4.0"), result(UpdateOutcome::up_to_date),
        result(UpdateOutcome::installed, "2.4.0"), result(UpdateOutcome::skipped),
        result(UpdateOutcome::installed, "2.5.0")},
       {"wait 8", "attempt", "announce 2.4.0", "wait 21600", "attempt", "wait 21600", "attempt", "wait 21600",
        "attempt", "wait 21600", "attempt", "announce 2.5.0", "wait 21600"}},
      {"a folder that cannot be written ends the checks",
       {result(UpdateOutcome::failed), result(UpdateOutcome::cannot_install)},
       {"wait 8", "attempt", "wait 21600", "attempt"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> seen;
    std::size_t attempt = 0;
    run_update_schedule(
        UpdateWaits{},
        [&](int seconds) {
          seen.push_back("wait " + std::to_string(seconds));
          // False once the script is used up, which stops the schedule. Five results therefore
          // give six waits, the last one refused.
          return attempt < c.outcomes.size();
        },
        [&] {
          seen.emplace_back("attempt");
          // at() throws if the schedule tries once more than scripted, so a runaway loop fails the
          // test instead of reading past the end.
          return c.outcomes.at(attempt++);
        },
        [&](const std::string& version) { seen.push_back("announce " + version); });
    EXPECT_EQ(seen, c.seen);
  }
}

TEST(UpdateCheckAnswer, TheMenuCheckHearsOfEveryOutcomeButAnInstallWithWhatTheFeedLastShowed) {
  // Noon, so that the day is the same in every time zone the test may run in.
  const std::int64_t released = 1796126400;  // 1 December 2026, 12:00 UTC
  const std::int64_t checked = 1799150400;   // 5 January 2027, 12:00 UTC
  const FeedRecord seen{.newest_release = released, .checked_at = checked};
  // The hour shown depends on the local time zone, so the expected text is built with the same
  // function and only its date is checked against a literal.
  const std::string last_checked = calendar_moment(checked);
  ASSERT_TRUE(last_checked.starts_with("5 January 2027, ")) << last_checked;
  ASSERT_EQ(calendar_day(released), "1 December 2026");
  const struct {
    const char* name;
    AttemptResult result;
    // Null when no answer may be given, as after an install or a skipped attempt.
    const char* title;
    std::string body;
  } cases[] = {
      {"up to date",
       {UpdateOutcome::up_to_date, "", seen},
       "You\u2019re up to date",
       "This is the newest version of Ombrel. Newest release: 1 December 2026."},
      {"failed after earlier checks",
       {UpdateOutcome::failed, "", seen},
       "Couldn\u2019t check for updates",
       "Please try again later. Last checked " + last_checked + "; newest release: 1 December 2026."},
      {"failed before any check held",
       {UpdateOutcome::failed},
       "Couldn\u2019t check for updates",
       "Please try again later."},
      {"disk full",
       {UpdateOutcome::no_space, "2.4.0"},
       "Not enough space to update",
       "Version 2.4.0 was found, but the disk that holds Ombrel is full."},
      {"folder not writable",
       {UpdateOutcome::cannot_install},
       "Can\u2019t update here",
       "Ombrel\u2019s folder can\u2019t be written."},
      {"installed", {UpdateOutcome::installed, "2.4.0"}, nullptr, ""},
      {"skipped", {UpdateOutcome::skipped}, nullptr, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto answer = update_check_answer(c.result);
    ASSERT_EQ(answer.has_value(), c.title != nullptr);
    // Without an answer there is nothing further to compare, and dereferencing it would be
    // undefined.
    if (!answer) continue;
    EXPECT_EQ(*answer, (Json{{"kind", "update-check"}, {"title", c.title}, {"body", c.body}}));
  }
}

TEST(UpdateTasks, ThePeriodicTaskAnnouncesTheOneShotCheckOnlyRecords) {
  Harness h;
  h.get_updater = []() -> Result<std::unique_ptr<UpdaterPort>> {
    return std::unique_ptr<UpdaterPort>(std::make_unique<ScriptedUpdater>());
  };
  // Polls for up to ten seconds until the queue holds that many jobs, taking the lock each time
  // because attempts post from their own threads. False means the time ran out.
  const auto posted = [&h](std::size_t count) {
    for (auto until = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < until;) {
      {
        const std::lock_guard lock{h.jobs_mutex};
        if (h.jobs.size() >= count) return true;
      }
      std::this_thread::sleep_for(5ms);
    }
    return false;
  };

  auto tasks = std::make_unique<UpdateTasks>(h.ports(), UpdateWaits{3600, 3600});
  // With the first periodic wait set to an hour, whatever is recorded next can only come from this
  // single check: the menu is rebuilt, and neither a page event nor a notification appears.
  tasks->spawn_single_update_check();
  ASSERT_TRUE(posted(1));
  h.run_main_jobs();
  EXPECT_EQ(h.recorder.calls, (std::vector<std::string>{"menu Restart to Update to 2.4.0"}));
  // Its first wait is an hour: the process winding down must not wait for it.
  tasks->spawn_update_checks();
  const auto start = std::chrono::steady_clock::now();
  // Destroying the tasks has to interrupt the hour-long wait; five seconds leave a slow machine
  // ample room while still telling the two apart.
  tasks.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);

  h.recorder.calls.clear();
  // Forgets the version the first half left ready, so that the periodic attempt starts as if
  // nothing were waiting.
  h.tray.state.ready_version.reset();
  {
    // The first wait is zero and the next an hour, so exactly one periodic attempt falls within
    // this block.
    UpdateTasks tasks(h.ports(), UpdateWaits{0, 3600});
    tasks.spawn_update_checks();
    ASSERT_TRUE(posted(1));
  }
  // The tasks are gone by now, so the announcement is complete. The menu entry is expected last
  // because it is recorded only when the queue runs.
  h.run_main_jobs();
  EXPECT_EQ(
      h.recorder.calls,
      (std::vector<std::string>{
          R"(emit push:show {"kind":"update","title":"Ready to update","body":"Version 2.4.0 is ready.","version":"2.4.0"})",
          "notify Ombrel is ready to update | Version 2.4.0 installs when you quit \u2014 or restart now "
          "from the "
          "menu bar.",
          "menu Restart to Update to 2.4.0"}));
}

// Holds an attempt inside the updater until the test lets it go.
class Gate {
 public:
  // Called on the attempt's thread: reports that it has arrived, then blocks until open(). The
  // flag stays set, so a pass after that goes straight through.
  void pass() {
    std::unique_lock lock{mutex_};
    entered_ = true;
    changed_.notify_all();
    changed_.wait(lock, [this] { return open_; });
  }
  bool wait_entered() {
    std::unique_lock lock{mutex_};
    // Gives up after ten seconds and returns false, so an attempt that never starts fails the test
    // rather than leaving this wait hanging.
    return changed_.wait_for(lock, 10s, [this] { return entered_; });
  }
  void open() {
    const std::lock_guard lock{mutex_};
    open_ = true;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  // Both flags are guarded by the mutex and never go back to false, so a gate serves one attempt;
  // each case makes its own.
  bool entered_ = false;
  bool open_ = false;
};

// Calls the condition on the test's own thread every 5 ms for at most ten seconds, so the
// condition may do work too, such as draining the main queue.
bool eventually(const std::function<bool()>& done) {
  for (auto until = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < until;) {
    if (done()) return true;
    std::this_thread::sleep_for(5ms);
  }
  return false;
}

TEST(UpdateTasks, OneAttemptRunsAtATimeAndMenuChecksDuringItJoinItAndHearOnce) {
  // Has no sentence about the newest release, since the scripted updater's history is empty here.
  const std::string up_to_date =
      R"(emit push:show {"kind":"update-check","title":"You’re up to date","body":"This is the newest version of Ombrel."})";
  const struct {
    const char* name;
    bool periodic_first;  // else the first menu check starts the attempt
    bool finds_update;
    std::vector<std::string> shown;
  } cases[] = {
      {"menu checks join the periodic attempt, which finds nothing", true, false, {up_to_date}},
      {"menu checks join the periodic attempt, which installs and announces",
       true,
       true,
       {R"(emit push:show {"kind":"update","title":"Ready to update","body":"Version 2.4.0 is ready.","version":"2.4.0"})",
        "notify Ombrel is ready to update | Version 2.4.0 installs when you quit \u2014 or restart now from "
        "the "
        "menu bar.",
        "menu Restart to Update to 2.4.0"}},
      {"menu checks join the first menu check, which finds nothing", false, false, {up_to_date}},
      {"menu checks join the first menu check, which installs: only the menu tells",
       false,
       true,
       {"menu Restart to Update to 2.4.0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    Gate gate;
    // Written by one attempt's thread at a time, read once every thread has been joined.
    std::vector<std::string> calls;
    h.get_updater = [&]() -> Result<std::unique_ptr<UpdaterPort>> {
      auto updater = std::make_unique<ScriptedUpdater>();
      if (!c.finds_update) updater->found = std::optional<Release>{};
      updater->calls = &calls;
      // The attempt is held here while the menu is clicked.
      updater->while_checking = [&gate] { gate.pass(); };
      return std::unique_ptr<UpdaterPort>(std::move(updater));
    };

    {
      // The first wait decides who starts the attempt: zero lets the periodic check begin at once,
      // while an hour keeps it asleep for the whole case and leaves the start to the menu check.
      UpdateTasks tasks(h.ports(), UpdateWaits{c.periodic_first ? 0 : 3600, 3600});
      tasks.spawn_update_checks();
      if (!c.periodic_first) tasks.spawn_single_update_check();
      // Only once the attempt is known to be inside check() are the next two menu checks certain
      // to arrive while it runs.
      ASSERT_TRUE(gate.wait_entered());
      tasks.spawn_single_update_check();
      tasks.spawn_single_update_check();
      gate.open();
      ASSERT_TRUE(eventually([&] {
        // Menu entries reach the recorder only through this queue, so the poll has to drain it or
        // the cases that install would never reach their count.
        h.run_main_jobs();
        return h.recorder.count() >= c.shown.size();
      }));
      std::this_thread::sleep_for(50ms);  // room for a second answer, had there been one
    }
    h.run_main_jobs();
    std::vector<std::string> expected{"can_install", "hold", "check -"};
    if (c.finds_update) expected.emplace_back("install 2.4.0");
    // A single sequence of calls shows that all the requests shared one attempt; a second attempt
    // would have repeated "can_install".
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(h.recorder.calls, c.shown);
  }
}

TEST(UpdateTasks, AFolderThatCannotBeWrittenStopsEveryCheckUntilTheNextStart) {
  Harness h;
  // Atomic because attempts raise it on their own threads while the test reads it. It counts the
  // updaters requested, which here equals the attempts made.
  std::atomic<int> updaters{0};
  h.get_updater = [&]() -> Result<std::unique_ptr<UpdaterPort>> {
    ++updaters;
    auto updater = std::make_unique<ScriptedUpdater>();
    updater->writable = Error{ErrorKind::storage, "folder not writable"};
    return std::unique_ptr<UpdaterPort>(std::move(updater));
  };
  const std::string cannot =
      R"(emit push:show {"kind":"update-check","title":"Can’t update here","body":"Ombrel’s folder can’t be written."})";
  {
    // Periods of a second: a schedule that went on would try again within the test.
    UpdateTasks tasks(h.ports(), UpdateWaits{0, 1});
    tasks.spawn_update_checks();
    ASSERT_TRUE(eventually([&] { return updaters == 1; }));
    // Longer than the one-second period, so a schedule still alive would have asked for a second
    // updater by now.
    std::this_thread::sleep_for(1500ms);
    EXPECT_EQ(updaters, 1);
    tasks.spawn_single_update_check();
    tasks.spawn_single_update_check();
    // The refusal is remembered: both menu checks are answered without an updater being made.
    EXPECT_EQ(updaters, 1);
  }
  h.run_main_jobs();
  // Two answers for two menu checks. The periodic attempt that found the folder unwritable showed
  // nothing itself, since nobody had asked.
  EXPECT_EQ(h.recorder.calls, (std::vector<std::string>{cannot, cannot}));
}

}  // namespace
}  // namespace ombrel
