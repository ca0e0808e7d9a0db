/*
 * Checks the tray menu from its contents to the effects of its entries. Menus are flattened to
 * short strings and compared whole, so a wrong title, an extra separator or a changed order all
 * fail. The status tests use a recording item that looks at the lock during each rebuild, and a
 * hand-run queue in place of the main loop. The event tests first send entry ids to a recorder,
 * then through the real actions and a command registry to fake ports.
 */
#include "tray/tray_menu.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/tray_actions.hpp"
#include "fake_ports.hpp"
#include "tray/tray_status.hpp"

namespace ombrel {
namespace {

// "-" for a separator, otherwise "id=title".
std::vector<std::string> lines(const TrayMenu& menu) {
  std::vector<std::string> out;
  for (const auto& item : menu) out.push_back(item.separator() ? "-" : item.id + "=" + item.title);
  return out;
}

// Builds the expected menu: the session entries, the two windows, at most one update entry, then
// quit. With an empty session the menu starts with a separator, which is what a completed or
// unknown status gives.
std::vector<std::string> menu_for(const std::optional<std::string>& ready, bool has_updater,
                                  const std::vector<std::string>& session) {
  std::vector<std::string> out = session;
  out.insert(out.end(), {"-", "statistics=Statistics\u2026", "settings=Settings\u2026", "-"});
  // A ready version comes before the question of an updater, so the restart entry is expected even
  // when has_updater is false.
  if (ready) {
    out.insert(out.end(), {"update=Restart to Update to " + *ready, "-"});
  } else if (has_updater) {
    // A build without an updater offers no check that could only do nothing.
    out.insert(out.end(), {"check-update=Check for Updates\u2026", "-"});
  }
  out.emplace_back("quit=Quit Ombrel");
  return out;
}

TEST(TrayMenu, FollowsTheStatusAndTheReadyVersion) {
  // Nine statuses with three ready versions, each with and without an updater, make 54 menus.
  // Statuses match exactly: "Running" and "idle " get no session entries, while the empty status
  // counts as idle.
  const struct {
    const char* status;
    std::vector<std::string> session;
  } statuses[] = {
      {"", {"start=Start Focus"}},
      {"idle", {"start=Start Focus"}},
      {"break", {"start=Start Focus"}},
      {"running", {"pause=Pause", "complete=Complete Session"}},
      {"paused", {"resume=Resume", "complete=Complete Session"}},
      {"completed", {}},
      {"Running", {}},
      {"idle ", {}},
      {"not a timer status", {}},
  };
  for (const auto& s : statuses) {
    for (const std::optional<std::string>& ready :
         {std::optional<std::string>{}, std::optional<std::string>{"2.4.0"},
          std::optional<std::string>{"10.0.0-beta.1"}}) {
      for (const bool has_updater : {true, false}) {
        SCOPED_TRACE(std::string{"status '"} + s.status + "' ready " + ready.value_or("none") +
                     (has_updater ? " with" : " without") + " an updater");
        const TrayMenu menu = tray_menu(TrayState{s.status, ready, has_updater});
        EXPECT_EQ(lines(menu), menu_for(ready, has_updater, s.session));
      }
    }
  }
}

TEST(TrayMenu, TitlesUseTheOneCharacterEllipsis) {
  for (const auto& item : tray_menu(TrayState{})) {
    EXPECT_EQ(item.title.find("..."), std::string::npos) << item.title;
  }
  // Pins the bytes of the escape to UTF-8, since the expected titles in these tests are written
  // with it.
  EXPECT_EQ(std::string{"Statistics\u2026"}, "Statistics\xE2\x80\xA6");
}

// Writes one line for each rebuild. The tray pointer has to be set first, because attach_menu
// follows it to reach the mutex.
class RecordingItem final : public TrayMenuPort {
 public:
  SharedTrayState* tray = nullptr;
  std::vector<std::string> seen;

  void attach_menu(const TrayMenu& menu) override {
    // Try the lock from another thread: the rebuild must run with it held.
    const bool held = !std::async(std::launch::async, [this] {
                         // A thread that already owns a plain standard mutex may not call try_lock
                         // on it, hence the helper thread. A lock it does get is given back at
                         // once, and get() waits for the answer while the rebuild is still in
                         // progress.
                         const bool taken = tray->mutex.try_lock();
                         if (taken) tray->mutex.unlock();
                         return taken;
                       }).get();
    const std::string first = menu.front().separator() ? "-" : menu.front().id;
    // The third entry from the end is the update entry whenever there is one, since a separator
    // and quit follow it. Without one it would be "settings".
    seen.push_back(first + " " + menu.at(menu.size() - 3).id + (held ? " locked" : " UNLOCKED"));
  }
  void set_title(std::string_view text) override { seen.push_back("title " + std::string{text}); }
};

TEST(TrayStatus, StoresAnyTextAndRebuildsUnderTheLock) {
  SharedTrayState tray;
  // Set before the status changes to show that they leave the ready version alone.
  tray.state.ready_version = "2.4.0";
  RecordingItem item;
  item.tray = &tray;
  tray_status(tray, item, "running");
  tray_status(tray, item, "completed");
  tray_status(tray, item, "");
  EXPECT_EQ(tray.state.status, "");
  EXPECT_EQ(tray.state.ready_version, "2.4.0");
  // "completed" has no session entries, so its menu begins with the separator, and the empty
  // status brings "start" back.
  EXPECT_EQ(item.seen,
            (std::vector<std::string>{"pause update locked", "- update locked", "start update locked"}));
}

TEST(RecordReadyVersion, LetsTheLockGoBeforeTheMainThreadRebuilds) {
  SharedTrayState tray;
  tray.state.status = "paused";
  RecordingItem item;
  item.tray = &tray;

  // A stand-in main loop: jobs queue up and run when the test says so.
  std::mutex queue_mutex;
  std::deque<std::function<void()>> queue;
  // Stays empty if nothing is ever posted, so the comparison with true below also proves that the
  // post happened.
  std::optional<bool> lock_free_when_posted;
  const PostToMain post = [&](std::function<void()> job) {
    const bool taken = tray.mutex.try_lock();  // the worker's own thread: it must not be the holder
    if (taken) tray.mutex.unlock();
    lock_free_when_posted = taken;
    const std::lock_guard lock{queue_mutex};
    queue.push_back(std::move(job));
  };

  // The main thread is busy inside a tray_status command while the worker records the version.
  std::thread worker;
  {
    // The status moves from "paused" to "running" before the lock is released, so the rebuild has
    // a newer status to pick up.
    const std::lock_guard lock{tray.mutex};
    worker = std::thread([&] { record_ready_version(tray, "2.4.0", item, post); });
    tray.state.status = "running";
  }
  // After the join nothing else touches the queue or the recorder, so both can be read without a
  // lock.
  worker.join();
  EXPECT_EQ(lock_free_when_posted, std::optional<bool>{true});
  EXPECT_TRUE(item.seen.empty()) << "the worker rebuilt off the main thread";

  ASSERT_EQ(queue.size(), 1u);
  queue.front()();
  // "pause" belongs to the running status. A menu made from the earlier "paused" would have begun
  // with "resume".
  EXPECT_EQ(item.seen, (std::vector<std::string>{"pause update locked"}));
  EXPECT_EQ(tray.state.ready_version, "2.4.0");
}

class RecordingActions final : public TrayActionsPort {
 public:
  std::vector<std::string> calls;
  void emit(std::string event, Json payload) override {
    // dump() writes JSON text, so a string payload keeps its quotes and an empty one reads null.
    calls.push_back("emit " + event + " " + payload.dump());
  }
  void quit() override { calls.emplace_back("quit"); }
  void restart_to_update() override { calls.emplace_back("restart"); }
  void open_secondary(const std::string& kind) override { calls.push_back("open " + kind); }
  void check_for_update() override { calls.emplace_back("check"); }
};

TEST(TrayMenuEvent, EachEntryReachesItsAction) {
  // The calls are compared in order: for "update" the pages must be told before the restart is
  // asked for.
  const struct {
    const char* id;
    std::vector<std::string> calls;
  } cases[] = {
      {"quit", {"quit"}},
      {"update", {"emit app:restarting null", "restart"}},
      {"statistics", {"open statistics"}},
      {"settings", {"open settings"}},
      {"check-update", {"check"}},
      {"start", {R"(emit tray:command "start")"}},
      {"pause", {R"(emit tray:command "pause")"}},
      {"resume", {R"(emit tray:command "resume")"}},
      {"complete", {R"(emit tray:command "complete")"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    RecordingActions actions;
    handle_tray_menu_event(actions, c.id);
    EXPECT_EQ(actions.calls, c.calls);
  }
}

// The entries reach the real ports; the windows open through the page's own command.
TEST(TrayActions, EntriesReachTheProcessThePagesAndTheOpenSecondaryCommand) {
  FakePorts ports;
  CommandRegistry commands;
  std::vector<std::string> opened;
  commands.add(
      "open_secondary", [](const ArgReader& args) { return args.text("kind"); },
      [&opened](const std::string& kind, CommandCall& call) {
        // The label is recorded to show that the command runs as if the main window had called it.
        opened.push_back(call.window_label + " " + kind);
        call.reply.reject(
            Error{ErrorKind::platform, "no window"});  // dropped, as a failed window operation is
      });
  TrayActions actions(ports, ports, commands);
  int checks = 0;

  for (const char* id : {"statistics", "settings", "check-update", "pause", "update", "quit"}) {
    handle_tray_menu_event(actions, id);
    // The hook is set only after the first "check-update" click, which therefore has nothing to
    // run and must pass quietly. The click after the loop is the one that counts, giving one check
    // in all.
    if (std::string{id} == "check-update") actions.set_update_check([&checks] { ++checks; });
  }
  handle_tray_menu_event(actions, "check-update");

  EXPECT_EQ(opened, (std::vector<std::string>{"main statistics", "main settings"}));
  EXPECT_EQ(checks, 1);
  // The restart waits until the pages have heard of it and their writes have landed.
  EXPECT_EQ(ports.calls, (std::vector<std::string>{R"(emit tray:command "pause")", "emit app:restarting null",
                                                   "pages settled", "restart", "exit 0 after ?"}));
}

}  // namespace
}  // namespace ombrel
