#pragma once
// The application in front, as the window manager sees it: its active window's class, the desktop
// entries that name applications, and iconifying an application's windows. Main thread only.

#include <optional>
#include <vector>

#include "commands/workspace_commands.hpp"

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

 private:
  static void on_apps_changed(void* monitor, void* self);

  void* monitor_ = nullptr;  // GAppInfoMonitor: tells when the installed applications change
  std::optional<std::vector<DesktopEntry>> entries_;  // read once, again after a change
};

}  // namespace ombrel::shell
