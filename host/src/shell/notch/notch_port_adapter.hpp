#pragma once
// The notch commands' port over the notch panel and the main window's painted area.

#include "commands/notch_commands.hpp"
#include "shell/notch/notch_panel.hpp"
#include "shell/notch/notch_shape.hpp"
#include "shell/notch/painted_area.hpp"
#include "shell/notch/wing_layer.hpp"
#include "shell/runtime/shell_application.hpp"

namespace ombrel::shell {

class NotchPortAdapter final : public NotchPort {
 public:
  NotchPortAdapter(ShellApplication& app, NotchPanel& panel) : app_(app), panel_(panel) {}

  // The main window's painted area follows the zone from then on; it must outlive this adapter.
  void follow_zone_with(PaintedArea& painted) { painted_ = &painted; }
  // The main window's shape follows the zone from then on; it must outlive this adapter.
  void shape_with(NotchShape& shape) { shape_ = &shape; }
  // The main window's wings are played by `wings` from then on; it must outlive this adapter.
  void play_wings_with(WingLayer& wings) { wings_ = &wings; }

  NotchGeometry measure_geometry(std::string_view window_label) override;
  void release_focus(std::string_view window_label) override;
  void take_focus(std::string_view window_label) override;
  void zone_set(std::uint32_t width, std::uint32_t height) override;
  void hint_box_set(std::optional<OutlineRect> box) override;
  bool wings_playable(std::string_view window_label) override;
  Result<void> play_wings(std::string_view window_label, std::optional<WingTimeline> timeline) override;

  // On the main thread, just before the notch starts taking clicks because the pointer came in: the wings'
  // window goes first, so no click can land while it still covers the notch (mutter then keeps the click
  // from the notch). The page, told of the pointer next, draws the wings from then on.
  void pointer_arriving();

 private:
  ShellApplication& app_;
  NotchPanel& panel_;
  PaintedArea* painted_ = nullptr;
  NotchShape* shape_ = nullptr;
  WingLayer* wings_ = nullptr;
  std::uint32_t zone_width_ = 0;
  std::uint32_t zone_height_ = 0;
};

}  // namespace ombrel::shell
