#pragma once
// The application in front, as the window manager sees it: its active window's class (under a wlroots
// compositor, the app id of the toplevel it lists as activated, which names native Wayland windows too),
// the desktop entries that name applications, and iconifying an application's windows. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "commands/workspace_commands.hpp"
#include "platform/active_window_watch.hpp"
#include "platform/wlr_toplevels.hpp"

namespace ombrel::shell {

class FrontmostWindows final : public FrontmostPort {
 public:
  FrontmostWindows();
  ~FrontmostWindows() override;
  FrontmostWindows(const FrontmostWindows&) = delete;
  FrontmostWindows& operator=(const FrontmostWindows&) = delete;

  std::optional<WindowClass> frontmost() override;
  std::vector<DesktopEntry> desktop_entries() override;
  void hide_application(const WindowClass& application) override;
  FrontSources front_sources() override;

  // Calls `changed` each time the window manager makes another window active (the root window's
  // _NET_ACTIVE_WINDOW changes, or the compositor activates another toplevel), so the focus guard looks
  // when something happens instead of polling.
  // Once, after the display is open.
  void on_change(std::function<void()> changed);

 private:
  static void on_apps_changed(void* monitor, void* self);

  void* monitor_ = nullptr;  // GAppInfoMonitor: tells when the installed applications change
  std::optional<std::vector<DesktopEntry>> entries_;          // read once, again after a change
  std::unique_ptr<platform::ActiveWindowWatch> activations_;  // once on_change is set
  std::function<void()> changed_;
  platform::WlrToplevels toplevels_;  // available only under a compositor that offers the protocol
};

}  // namespace ombrel::shell
