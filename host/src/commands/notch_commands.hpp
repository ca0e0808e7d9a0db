#pragma once
// The notch panel's commands: get_geometry, set_zone, set_hint_box, release_focus, take_focus,
// wings_playable and play_wings.

#include <cstdint>
#include <optional>
#include <string_view>

#include "commands/command_registry.hpp"
#include "notch/notch_geometry.hpp"
#include "notch/notch_outline.hpp"
#include "notch/wing_timeline.hpp"
#include "notch/zone.hpp"

namespace ombrel {

class NotchPort {
 public:
  virtual ~NotchPort() = default;
  // The main screen as the page of `window_label` draws against it.
  virtual NotchGeometry measure_geometry(std::string_view window_label) = 0;
  // Hands the keyboard back to the window that had it before `window_label` took it.
  virtual void release_focus(std::string_view window_label) = 0;
  // Gives `window_label` the keyboard: its card was opened without a click (by a key or an assistive
  // technology's action), so the window manager did not activate it.
  virtual void take_focus(std::string_view window_label) = 0;
  // After the page set the hover zone, which is also the shape's size.
  virtual void zone_set(std::uint32_t width, std::uint32_t height) = 0;
  // What the page paints under the shape (the first-run hint), in window points; nullopt when nothing.
  virtual void hint_box_set(std::optional<OutlineRect> box) = 0;
  // Whether the host can play the wings of `window_label` over its resting page; asked once at load.
  virtual bool wings_playable(std::string_view window_label) = 0;
  // Plays `timeline` over the resting page from now on, in place of the one before; nullopt hands the
  // wings back to the page. Fails where the host cannot play them.
  virtual Result<void> play_wings(std::string_view window_label, std::optional<WingTimeline> timeline) = 0;
};

void add_notch_commands(CommandRegistry& registry, NotchPort& port, Zone& zone);

}  // namespace ombrel
