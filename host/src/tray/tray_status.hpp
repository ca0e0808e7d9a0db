#pragma once

#include <string>

#include "tray/tray_menu.hpp"
#include "tray/tray_state.hpp"

namespace ombrel {

// Records the timer status the page reported (any text, unchecked) and rebuilds the menu while still holding
// the lock, so each menu shows one consistent state. Main thread only.
void tray_status(SharedTrayState& tray, TrayMenuPort& item, std::string status);

}  // namespace ombrel
