/*
 * Runs start-up against a recording double and compares the complete ordered list of platform
 * calls, so a step that is added, dropped or moved fails a case. Each case first adjusts the
 * double's answers through its arrange function. The double serves as both the start-up port and
 * the status item's menu port, which puts the calls of both into one list. It also borrows the
 * tray state's mutex, so the list shows whether the lock was held while the menu was attached.
 */
#include "app/setup_app.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace ombrel {
namespace {

// Asked from another thread: try_lock by the holder itself would be undefined.
bool held(std::mutex& mutex) {
  // The async policy forces a second thread; a deferred task would run inside get() on the caller,
  // who may be the holder. get() waits for the answer, so the captured reference stays valid. A
  // lock that was taken is given back, so the probe leaves the mutex as it found it.
  return !std::async(std::launch::async, [&mutex] {
            const bool taken = mutex.try_lock();
            if (taken) mutex.unlock();
            return taken;
          }).get();
}

// Records every call in order; answers come from the fields.
class RecordingPlatform : public StartupPort, public TrayMenuPort {
 public:
  // Must be set before setup_app runs; while it is null, attach_menu logs "unlocked" without
  // probing anything.
  SharedTrayState* tray = nullptr;
  bool item_created = true;
  bool has_main = true;
  // At scale 2 the width of 3024 pixels is 1512 points. The expected x of 496 leaves 520 points
  // for the window: (1512 - 520) / 2 = 496.
  std::optional<MonitorInfo> monitor = MonitorInfo{3024, 1964, 2.0};
  bool move_succeeds = true;
  bool ignore_succeeds = true;
  bool hover_starts = true;
  std::shared_ptr<Zone> hover_zone;
  std::vector<std::string> calls;

  bool has_window(std::string_view label) override {
    calls.push_back("has_window " + std::string{label});
    return has_main && label == "main";
  }
  std::optional<MonitorInfo> primary_monitor() override {
    calls.push_back("primary_monitor");
    return monitor;
  }
  bool move_window(std::string_view label, int x, int y) override {
    calls.push_back("move " + std::string{label} + " " + std::to_string(x) + "," + std::to_string(y));
    return move_succeeds;
  }
  bool set_ignore_pointer(std::string_view label, bool ignore) override {
    calls.push_back("ignore_pointer " + std::string{label} + (ignore ? " on" : " off"));
    return ignore_succeeds;
  }
  void setup_notch_panel(std::string_view label) override {
    calls.push_back("notch_panel " + std::string{label});
  }
  Result<void> create_status_item() override {
    // Logged before the outcome is decided, so an attempt that fails still shows in the list.
    calls.emplace_back("status_item");
    if (!item_created) return Error{ErrorKind::platform, "status item"};
    return {};
  }
  // Returning the double itself sends the menu and title calls into the same list as the start-up
  // steps.
  TrayMenuPort* status_item() override { return this; }
  void attach_menu(const TrayMenu& menu) override {
    // The rebuild sees the state under its lock.
    const bool locked = tray != nullptr && held(tray->mutex);
    // Reads the first entry, so the menu must not be empty. The runs below expect that entry's id
    // to be "start".
    calls.push_back("menu " + menu.front().id + (locked ? " locked" : " unlocked"));
  }
  void set_title(std::string_view text) override { calls.push_back("title " + std::string{text}); }
  void observe_power_events() override { calls.emplace_back("power_events"); }
  void spawn_update_checks() override { calls.emplace_back("update_checks"); }
  bool start_hover_watcher(std::string_view label, const std::shared_ptr<Zone>& zone) override {
    calls.push_back("hover_watcher " + std::string{label});
    // Kept even when the watcher is told to fail, so the check for a shared zone also covers that
    // case.
    hover_zone = zone;
    return hover_starts;
  }
  // No folders: the one-time database copy is skipped.
  std::optional<std::filesystem::path> app_config_dir() override { return std::nullopt; }
  std::optional<std::filesystem::path> user_config_dir() override { return std::nullopt; }
};

struct SetupCase {
  const char* name;
  void (*arrange)(RecordingPlatform&);
  // Empty means start-up succeeded; otherwise it holds the exact error text.
  std::optional<std::string> expected_result;
  std::vector<std::string> expected_calls;
};

TEST(SetupApp, RunsItsStepsInOrderAndStopsOnlyWithoutTheMainWindow) {
  const std::vector<std::string> full_run = {
      "has_window main", "primary_monitor",   "move main 496,0", "notch_panel main", "ignore_pointer main on",
      "status_item",     "menu start locked", "power_events",    "update_checks",    "hover_watcher main"};
  // The full run without its move step. A monitor that is absent or has an unusable scale factor
  // costs only the placement; the panel, the menu and the watcher still follow.
  const std::vector<std::string> not_moved = {
      "has_window main",   "primary_monitor", "notch_panel main", "ignore_pointer main on", "status_item",
      "menu start locked", "power_events",    "update_checks",    "hover_watcher main"};
  // NaN has its own case because it compares false with every number: a test for scale <= 0 alone
  // would let it through. The failures of move and click-through expect the full run and a
  // success, while a missing status item ends the list at its own step.
  const SetupCase cases[] = {
      {"everything works", [](RecordingPlatform&) {}, std::nullopt, full_run},
      {"no main window",
       [](RecordingPlatform& p) { p.has_main = false; },
       "main window",
       {"has_window main"}},
      {"no primary monitor", [](RecordingPlatform& p) { p.monitor.reset(); }, std::nullopt, not_moved},
      {"zero scale factor", [](RecordingPlatform& p) { p.monitor->scale_factor = 0; }, std::nullopt,
       not_moved},
      {"negative scale factor", [](RecordingPlatform& p) { p.monitor->scale_factor = -2; }, std::nullopt,
       not_moved},
      {"NaN scale factor", [](RecordingPlatform& p) { p.monitor->scale_factor = std::nan(""); }, std::nullopt,
       not_moved},
      {"narrow monitor",
       [](RecordingPlatform& p) {
         // An odd width gives a half point: (1513 - 520) / 2 = 496.5, which is rounded up to 497.
         p.monitor = MonitorInfo{1513, 982, 1.0};
       },
       std::nullopt,
       {"has_window main", "primary_monitor", "move main 497,0", "notch_panel main", "ignore_pointer main on",
        "status_item", "menu start locked", "power_events", "update_checks", "hover_watcher main"}},
      {"primary monitor right of and below another",
       [](RecordingPlatform& p) {
         // The monitor's origin is added without dividing it by the scale: 1920 + 496 = 2416
         // across, and 1080 down.
         p.monitor = MonitorInfo{3024, 1964, 2.0, 1920, 1080};
       },
       std::nullopt,
       {"has_window main", "primary_monitor", "move main 2416,1080", "notch_panel main",
        "ignore_pointer main on", "status_item", "menu start locked", "power_events", "update_checks",
        "hover_watcher main"}},
      {"move fails", [](RecordingPlatform& p) { p.move_succeeds = false; }, std::nullopt, full_run},
      {"click-through fails", [](RecordingPlatform& p) { p.ignore_succeeds = false; }, std::nullopt,
       full_run},
      {"both window operations fail",
       [](RecordingPlatform& p) {
         p.move_succeeds = false;
         p.ignore_succeeds = false;
       },
       std::nullopt, full_run},
      // Without its status item the program could not be quit or reached from the panel.
      {"no status item",
       [](RecordingPlatform& p) { p.item_created = false; },
       "status item",
       {"has_window main", "primary_monitor", "move main 496,0", "notch_panel main", "ignore_pointer main on",
        "status_item"}},
      {"no hover thread", [](RecordingPlatform& p) { p.hover_starts = false; }, "hover watcher thread",
       full_run},
  };
  for (const SetupCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Double, zone and tray state are new for each case, so neither calls nor a held lock carry
    // over.
    RecordingPlatform platform;
    c.arrange(platform);
    const auto zone = std::make_shared<Zone>();
    SharedTrayState tray;
    platform.tray = &tray;
    const auto result = setup_app(platform, zone, tray);
    // Start-up lets go of the lock it took for the first menu.
    EXPECT_FALSE(held(tray.mutex));
    // Success and failure are folded into one optional, so a single comparison catches an
    // unexpected error, a missing error and a wrong text.
    EXPECT_EQ(result ? std::nullopt : std::optional(result.error().text), c.expected_result);
    EXPECT_EQ(platform.calls, c.expected_calls);
    // The watcher shares the zone the commands write, not a copy.
    if (platform.hover_zone) {
      // Runs that stop before the hover step leave no zone to compare.
      EXPECT_EQ(platform.hover_zone, zone);
    }
  }
}

}  // namespace
}  // namespace ombrel
