#include "update/update_checks.hpp"

#include <chrono>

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

std::optional<std::string> install_ready_update(const UpdateCheckPorts& ports) {
  auto updater = ports.get_updater();
  if (!updater) return std::nullopt;
  auto found = (*updater)->check();
  if (!found || !found->has_value()) return std::nullopt;
  const std::string version = (*found)->version;
  if (!(*updater)->download_and_install(**found)) return std::nullopt;
  record_ready_version(ports.tray, version, ports.tray_item, ports.post_to_main);
  return version;
}

void announce_update(const UpdateCheckPorts& ports, const std::string& version) {
  ports.page_link.emit("push:show", update_push_payload(version));
  ports.notifications.post(std::string{kUpdateNotificationTitle}, update_notification_body(version), [] {});
}

void run_update_schedule(const UpdateWaits& waits, const std::function<bool(int seconds)>& wait,
                         const std::function<std::optional<std::string>()>& attempt,
                         const std::function<void(const std::string& version)>& announce) {
  if (!wait(waits.first_seconds)) return;
  while (true) {
    // The old version keeps running until a restart, so the same release is offered, installed and
    // announced again a period later.
    if (const auto version = attempt()) announce(*version);
    if (!wait(waits.period_seconds)) return;
  }
}

UpdateTasks::~UpdateTasks() {
  {
    const std::lock_guard lock{mutex_};
    stopping_ = true;
  }
  wake_.notify_all();
  if (on_stop_) on_stop_();
  for (auto& task : tasks_) task.thread.join();
}

bool UpdateTasks::wait_seconds(int seconds) {
  std::unique_lock lock{mutex_};
  return !wake_.wait_for(lock, std::chrono::seconds(seconds), [this] { return stopping_; });
}

void UpdateTasks::spawn(std::function<void()> job) {
  const std::lock_guard lock{mutex_};
  if (stopping_) return;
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

void UpdateTasks::spawn_update_checks() {
  spawn([this] {
    run_update_schedule(
        waits_, [this](int seconds) { return wait_seconds(seconds); },
        [this] { return install_ready_update(ports_); },
        [this](const std::string& version) { announce_update(ports_, version); });
  });
}

void UpdateTasks::spawn_single_update_check() {
  spawn([this] { (void)install_ready_update(ports_); });
}

}  // namespace ombrel
