#include "shell/notch/notch_port_adapter.hpp"

#include "core/app_config.hpp"

namespace ombrel::shell {

// Every window measures the one main screen.
NotchGeometry NotchPortAdapter::measure_geometry(std::string_view) { return panel_.measure_geometry(); }

// The hand-back goes to the window active before any of ours, whichever of ours asks.
void NotchPortAdapter::release_focus(std::string_view window_label) {
  panel_.release_focus(app_.find_window(window_label));
}

void NotchPortAdapter::take_focus(std::string_view window_label) {
  if (WebWindow* window = app_.find_window(window_label)) panel_.take_focus(*window);
}

void NotchPortAdapter::zone_set(std::uint32_t width, std::uint32_t height) {
  if (painted_ != nullptr) painted_->follow_zone(height);
  if (shape_ != nullptr) shape_->follow_zone(width, height);
  // The wings are played only while the shape rests: a new zone (a hover, a card) hands them back at once.
  // Left on top of a notch that takes clicks, their window kept some window managers (mutter) from
  // giving the notch the click that opens its card.
  const bool moved = width != zone_width_ || height != zone_height_;
  zone_width_ = width;
  zone_height_ = height;
  if (moved && wings_ != nullptr) (void)wings_->play(std::nullopt);
}

void NotchPortAdapter::hint_box_set(std::optional<OutlineRect> box) {
  if (shape_ != nullptr) shape_->show_also(box);
}

void NotchPortAdapter::pointer_arriving() {
  if (wings_ != nullptr) (void)wings_->play(std::nullopt);
}

namespace {

bool is_main(std::string_view window_label) {
  constexpr WindowConfig main_window = main_window_config();
  return window_label == main_window.label;
}

}  // namespace

bool NotchPortAdapter::wings_playable(std::string_view window_label) {
  return is_main(window_label) && wings_ != nullptr && wings_->playable();
}

Result<void> NotchPortAdapter::play_wings(std::string_view window_label,
                                          std::optional<WingTimeline> timeline) {
  if (!is_main(window_label)) {
    return Error{ErrorKind::invalid_argument, "only the notch window has wings to play"};
  }
  if (wings_ == nullptr) return Error{ErrorKind::not_available, "the wings cannot be played here"};
  return wings_->play(std::move(timeline));
}

}  // namespace ombrel::shell
