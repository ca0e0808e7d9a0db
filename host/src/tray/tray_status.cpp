#include "tray/tray_status.hpp"

#include <utility>

namespace ombrel {

void tray_status(SharedTrayState& tray, std::string status) {
  const std::lock_guard lock{tray.mutex};
  tray.state.status = std::move(status);
}

}  // namespace ombrel
