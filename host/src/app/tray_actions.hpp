#pragma once
// What the status item's entries reach: the page's events, the process, and the same open_secondary command
// the page sends, so a window opened from the menu is the window the page would open.

#include <functional>
#include <string>

#include "commands/command_registry.hpp"
#include "commands/page_link_commands.hpp"
#include "commands/process_commands.hpp"
#include "tray/tray_menu.hpp"

namespace ombrel {

class TrayActions final : public TrayActionsPort {
 public:
  TrayActions(PageLinkPort& page_link, ProcessPort& process, const CommandRegistry& commands)
      : page_link_(page_link), process_(process), commands_(commands) {}

  // One background update check; until one is installed the entry does nothing.
  void set_update_check(std::function<void()> check) { update_check_ = std::move(check); }

  void emit(std::string event, Json payload) override;
  void quit() override;
  void restart_to_update() override;
  void open_secondary(const std::string& kind) override;
  void check_for_update() override;

 private:
  PageLinkPort& page_link_;
  ProcessPort& process_;
  const CommandRegistry& commands_;
  std::function<void()> update_check_;
};

}  // namespace ombrel
