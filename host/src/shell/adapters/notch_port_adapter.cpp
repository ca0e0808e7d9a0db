#include "shell/adapters/notch_port_adapter.hpp"

namespace ombrel::shell {

// Every window measures the one main screen.
NotchGeometry NotchPortAdapter::measure_geometry(std::string_view) { return panel_.measure_geometry(); }

// The hand-back goes to the window active before any of ours, whichever of ours asks.
void NotchPortAdapter::release_focus(std::string_view) { panel_.release_focus(); }

void NotchPortAdapter::zone_set(std::uint32_t, std::uint32_t height) {
  if (painted_ != nullptr) painted_->follow_zone(height);
}

}  // namespace ombrel::shell
