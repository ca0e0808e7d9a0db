#pragma once
// The notch panel's commands: get_geometry, set_zone, release_focus and paint_wings.

#include <cstdint>
#include <optional>
#include <string_view>

#include "commands/command_registry.hpp"
#include "core/shared_state.hpp"
#include "notch/notch_geometry.hpp"
#include "notch/wing_scene.hpp"

namespace ombrel {

class NotchPort {
 public:
  virtual ~NotchPort() = default;
  // The main screen as the page of `window_label` draws against it.
  virtual NotchGeometry measure_geometry(std::string_view window_label) = 0;
  // Hands the keyboard back to the window that had it before `window_label` took it.
  virtual void release_focus(std::string_view window_label) = 0;
  // After the page set the hover zone, which is also the shape's size.
  virtual void zone_set(std::uint32_t width, std::uint32_t height) = 0;
  // Paints `scene` over the resting page from the next frame on; nullopt hands the wings back to the page.
  // Fails where the host cannot paint them, and the page then keeps drawing them itself.
  virtual Result<void> paint_wings(std::string_view window_label, std::optional<WingScene> scene) = 0;
};

void add_notch_commands(CommandRegistry& registry, NotchPort& port, Zone& zone);

}  // namespace ombrel
