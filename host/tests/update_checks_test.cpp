#include "update/update_checks.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace ombrel {
namespace {

using namespace std::chrono_literals;

// An updater whose every step answers as the case says, recording what it was asked.
class ScriptedUpdater final : public UpdaterPort {
 public:
  Result<std::optional<Release>> found = std::optional<Release>{Release{.version = "2.4.0"}};
  Result<void> installed;
  std::vector<std::string>* calls = nullptr;
  Result<std::optional<Release>> check() override {
    if (calls != nullptr) calls->emplace_back("check");
    return found;
  }
  Result<void> download_and_install(const Release& release) override {
    if (calls != nullptr) calls->push_back("install " + release.version);
    return installed;
  }
};

// The status item, the pages and the notification server at once.
class Recorder final : public TrayMenuPort, public PageLinkPort, public NotificationPort {
 public:
  std::vector<std::string> calls;
  void attach_menu(const TrayMenu& menu) override { calls.push_back("menu " + menu[menu.size() - 3].title); }
  void set_title(std::string_view /*text*/) override {}
  void page_ready(std::string_view /*label*/) override {}
  void emit(std::string event, Json payload) override {
    calls.push_back("emit " + event + " " + payload.dump());
  }
  void server_answers(std::function<void(bool)> answer) override { answer(true); }
  void post(std::string title, std::string body, std::function<void()> done) override {
    calls.push_back("notify " + title + " | " + body);
    done();
  }
};

struct Harness {
  SharedTrayState tray;
  Recorder recorder;
  std::mutex jobs_mutex;
  std::deque<std::function<void()>> jobs;  // the main thread's queue
  std::function<Result<std::unique_ptr<UpdaterPort>>()> get_updater;

  UpdateCheckPorts ports() {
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
    const std::lock_guard lock{jobs_mutex};
    for (auto& job : jobs) job();
    jobs.clear();
  }
};

TEST(InstallReadyUpdate, RecordsAndRebuildsOnlyAfterAnInstallSucceeded) {
  const struct {
    const char* name;
    bool has_updater;
    std::function<void(ScriptedUpdater&)> arrange;
    std::vector<std::string> updater_calls;
    bool ready;
  } cases[] = {
      {"installed", true, [](ScriptedUpdater&) {}, {"check", "install 2.4.0"}, true},
      {"no updater", false, [](ScriptedUpdater&) {}, {}, false},
      {"check fails",
       true,
       [](ScriptedUpdater& u) {
         u.found = Error{ErrorKind::platform, "offline"};
       },
       {"check"},
       false},
      {"no newer version",
       true,
       [](ScriptedUpdater& u) { u.found = std::optional<Release>{}; },
       {"check"},
       false},
      {"download, signature or install fails",
       true,
       [](ScriptedUpdater& u) {
         u.installed = Error{ErrorKind::invalid_argument, "bad signature"};
       },
       {"check", "install 2.4.0"},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    std::vector<std::string> updater_calls;
    h.get_updater = [&]() -> Result<std::unique_ptr<UpdaterPort>> {
      if (!c.has_updater) return Error{ErrorKind::not_available, "no updater"};
      auto updater = std::make_unique<ScriptedUpdater>();
      updater->calls = &updater_calls;
      c.arrange(*updater);
      return std::unique_ptr<UpdaterPort>(std::move(updater));
    };

    const auto version = install_ready_update(h.ports());

    EXPECT_EQ(updater_calls, c.updater_calls);
    EXPECT_EQ(version, c.ready ? std::optional<std::string>{"2.4.0"} : std::nullopt);
    EXPECT_EQ(h.tray.state.ready_version, version);
    // Nothing is shown by the attempt itself; the menu is rebuilt on the main thread afterwards.
    EXPECT_TRUE(h.recorder.calls.empty());
    h.run_main_jobs();
    EXPECT_EQ(h.recorder.calls, c.ready ? std::vector<std::string>{"menu Restart to Update to 2.4.0"}
                                        : std::vector<std::string>{});
  }
}

TEST(UpdateSchedule, WaitsEightSecondsThenAttemptsEverySixHoursAnnouncingEachSuccess) {
  std::vector<std::string> seen;
  int waits_left = 4;
  const std::deque<std::optional<std::string>> outcomes{"2.4.0", std::nullopt, "2.4.0"};
  std::size_t attempt = 0;
  run_update_schedule(
      UpdateWaits{},
      [&](int seconds) {
        seen.push_back("wait " + std::to_string(seconds));
        return --waits_left > 0;
      },
      [&] {
        seen.emplace_back("attempt");
        return outcomes.at(attempt++);
      },
      [&](const std::string& version) { seen.push_back("announce " + version); });
  EXPECT_EQ(seen, (std::vector<std::string>{"wait 8", "attempt", "announce 2.4.0", "wait 21600", "attempt",
                                            "wait 21600", "attempt", "announce 2.4.0", "wait 21600"}));
}

TEST(UpdateTasks, ThePeriodicTaskAnnouncesTheOneShotCheckOnlyRecords) {
  Harness h;
  h.get_updater = []() -> Result<std::unique_ptr<UpdaterPort>> {
    return std::unique_ptr<UpdaterPort>(std::make_unique<ScriptedUpdater>());
  };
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
  tasks->spawn_single_update_check();
  ASSERT_TRUE(posted(1));
  h.run_main_jobs();
  EXPECT_EQ(h.recorder.calls, (std::vector<std::string>{"menu Restart to Update to 2.4.0"}));
  // Its first wait is an hour: the process winding down must not wait for it.
  tasks->spawn_update_checks();
  const auto start = std::chrono::steady_clock::now();
  tasks.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);

  h.recorder.calls.clear();
  h.tray.state.ready_version.reset();
  {
    UpdateTasks tasks(h.ports(), UpdateWaits{0, 3600});
    tasks.spawn_update_checks();
    ASSERT_TRUE(posted(1));
  }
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

}  // namespace
}  // namespace ombrel
