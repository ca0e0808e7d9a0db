#pragma once

#include <mutex>
#include <optional>
#include <string>

namespace ombrel {

struct TrayState {
  std::string status;                        // the last timer status the page reported, stored as given
  std::optional<std::string> ready_version;  // an installed update waiting for a restart
  bool has_updater = false;                  // fixed at start: builds without one offer no update check
};

// Only ever touched with `mutex` held.
struct SharedTrayState {
  std::mutex mutex;
  TrayState state;
};

}  // namespace ombrel
