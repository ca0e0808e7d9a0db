/*
 * Builds the menu from the tray state and routes a chosen entry's identifier to its action. The
 * identifiers link the two halves: one added to the menu without a branch in the handler is sent
 * to the page as a tray command. Updates replace the whole menu, and the state must be locked
 * while it is read.
 */
#include "tray/tray_menu.hpp"
#include "core/wire_events.hpp"

#include <mutex>
#include <utility>

namespace ombrel {

TrayMenu tray_menu(const TrayState& state) {
  TrayMenu menu;
  const std::string& status = state.status;
  // An empty status counts as idle. A status not listed here adds no session entry.
  if (status.empty() || status == "idle" || status == "break") {
    menu.push_back({"start", "Start Focus"});
  } else if (status == "running") {
    menu.push_back({"pause", "Pause"});
    menu.push_back({"complete", "Complete Session"});
  } else if (status == "paused") {
    menu.push_back({"resume", "Resume"});
    menu.push_back({"complete", "Complete Session"});
  }
  // An empty item is a separator.
  menu.push_back({});
  menu.push_back({"statistics", "Statistics\u2026"});
  menu.push_back({"settings", "Settings\u2026"});
  menu.push_back({});
  // A ready version takes the place of the check entry, even when an updater is present.
  if (state.ready_version) {
    menu.push_back({"update", "Restart to Update to " + *state.ready_version});
    menu.push_back({});
  } else if (state.has_updater) {
    menu.push_back({"check-update", "Check for Updates\u2026"});
    menu.push_back({});
  }
  menu.push_back({"quit", "Quit Ombrel"});
  return menu;
}

void rebuild_tray_menu(TrayMenuPort& item, const TrayState& state) { item.attach_menu(tray_menu(state)); }

void record_ready_version(SharedTrayState& tray, std::string version, TrayMenuPort& item,
                          const PostToMain& post_to_main) {
  {
    const std::lock_guard lock{tray.mutex};
    tray.state.ready_version = std::move(version);
  }
  // The job captures references, so `tray` and `item` must outlive it. It reads the state when it
  // runs, so a status changed meanwhile is included.
  post_to_main([&tray, &item] {
    const std::lock_guard lock{tray.mutex};
    rebuild_tray_menu(item, tray.state);
  });
}

void handle_tray_menu_event(TrayActionsPort& actions, const std::string& id) {
  if (id == "quit") {
    actions.quit();
  } else if (id == "update") {
    actions.emit(std::string{wire_events::app_restarting}, nullptr);
    actions.restart_to_update();
  } else if (id == "statistics" || id == "settings") {
    actions.open_secondary(id);
  } else if (id == "check-update") {
    actions.check_for_update();
  } else {
    // Session entries mean something only to the page's lifecycle.
    actions.emit(std::string{wire_events::tray_command}, id);
  }
}

}  // namespace ombrel
