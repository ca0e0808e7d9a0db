/*
 * Replaces the shared status text and redraws the tray menu from the same locked state.
 */
#include "tray/tray_status.hpp"

#include <utility>

namespace ombrel {

void tray_status(SharedTrayState& tray, TrayMenuPort& item, std::string status) {
  const std::lock_guard lock{tray.mutex};
  tray.state.status = std::move(status);
  rebuild_tray_menu(item, tray.state);
}

}  // namespace ombrel
