#pragma once
// The status item's menu as data, rebuilt as a whole from TrayState, and what a chosen entry does.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.hpp"
#include "tray/tray_state.hpp"

namespace ombrel {

inline constexpr std::string_view kTrayIdentifier = "main-tray";
inline constexpr std::string_view kTrayTooltip = "Ombrel";

// One line of the menu; a separator has no identifier and no title.
struct TrayMenuItem {
  std::string id;
  std::string title;
  bool separator() const { return id.empty(); }
  bool operator==(const TrayMenuItem&) const = default;
};
using TrayMenu = std::vector<TrayMenuItem>;

// The complete menu for one consistent pair of status and ready version.
TrayMenu tray_menu(const TrayState& state);

// The status item as the rules see it; implemented by the shell on the main thread.
class TrayMenuPort {
 public:
  virtual ~TrayMenuPort() = default;
  // Replaces the whole menu; ignored while no status item exists.
  virtual void attach_menu(const TrayMenu& menu) = 0;
  // Shows `text` beside the icon; the empty text removes it. Ignored while no status item exists.
  virtual void set_title(std::string_view text) = 0;
};

// The caller holds `state`'s lock and is on the main thread.
void rebuild_tray_menu(TrayMenuPort& item, const TrayState& state);

// Runs a job on the main thread later, in order; safe from any thread.
using PostToMain = std::function<void(std::function<void()>)>;

// For background callers (the update checks): records the version under the lock, lets the lock go, and only
// then has the rebuild run on the main thread, which takes the lock itself. Holding the lock while waiting on
// the main thread could deadlock against a tray_status command waiting for that same lock there.
void record_ready_version(SharedTrayState& tray, std::string version, TrayMenuPort& item,
                          const PostToMain& post_to_main);

// What the chosen entries reach.
class TrayActionsPort {
 public:
  virtual ~TrayActionsPort() = default;
  virtual void emit(std::string event, Json payload) = 0;
  virtual void quit() = 0;
  virtual void restart_to_update() = 0;
  virtual void open_secondary(const std::string& kind) = 0;
  virtual void check_for_update() = 0;
};

void handle_tray_menu_event(TrayActionsPort& actions, const std::string& id);

}  // namespace ombrel
