#pragma once
// The hover watcher on a thread of its own, over an X connection of its own.

#include <functional>
#include <memory>
#include <thread>

#include "notch/hover_watcher.hpp"
#include "notch/zone.hpp"
#include "platform/wake_signal.hpp"
#include "shell/notch/notch_panel.hpp"
#include "shell/runtime/shell_application.hpp"

namespace ombrel::shell {

// The hover watcher on a thread of its own, which reaches the application, the panel and the main window: it
// is stopped and waited for before they go, on every way out (quit, restart, an exception).
class HoverThread {
 public:
  // Starts the watcher for `main`; the zone hangs from wherever NotchPlacement says the window is. Throws
  // std::system_error when the thread or its wake-up descriptors cannot be made. A thread whose X connection
  // cannot be opened ends at once, and the panel stays click-through. `arriving` runs on the main thread each
  // time the pointer comes in, just before the window starts taking clicks.
  HoverThread(ShellApplication& app, NotchPanel& panel, WebWindow& main, const std::shared_ptr<Zone>& zone,
              HoverPacing pacing, std::function<void()> arriving);
  ~HoverThread();
  HoverThread(const HoverThread&) = delete;
  HoverThread& operator=(const HoverThread&) = delete;

 private:
  std::shared_ptr<Zone> zone_;
  std::shared_ptr<platform::WakeSignal> stop_;
  std::thread thread_;
};

}  // namespace ombrel::shell
