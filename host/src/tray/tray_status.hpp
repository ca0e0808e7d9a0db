#pragma once

#include <string>

#include "core/shared_state.hpp"

namespace ombrel {

// Records the timer status the page reported (any text, unchecked).
void tray_status(SharedTrayState& tray, std::string status);

}  // namespace ombrel
