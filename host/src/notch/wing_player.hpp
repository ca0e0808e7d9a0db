#pragma once
// Steps through a wing timeline against a clock it is told: which key of each track shows now, what
// changed since the last step, and when the next step is due. It knows nothing of the companion or the
// timer; the shell aims one one-shot timer at `next_step` and repaints what `advance` reports.

#include <cstddef>
#include <optional>

#include "notch/wing_timeline.hpp"

namespace ombrel {

class WingPlayer {
 public:
  // The page is asked for the next horizon this long before the current one runs out.
  static constexpr WallMs kRefillLeadMs = 5000;

  struct Change {
    bool layout = false;  // a new shape: everything is new
    bool companion = false;
    bool countdown = false;
    bool hint = false;
    bool any() const { return layout || companion || countdown || hint; }
  };

  // Plays `timeline` from `now` on, in place of what played before.
  Change load(WingTimeline timeline, WallMs now);
  // Plays nothing.
  void stop();
  bool playing() const { return timeline_.has_value(); }

  // Moves every track to its last key at or before `now` (a track whose first key lies ahead shows that
  // first key until then).
  Change advance(WallMs now);
  // What shows now; nullopt while nothing plays.
  std::optional<WingScene> scene() const;
  // The earliest instant at which `advance` or `take_refill` has something to do; nullopt when the
  // timeline has nothing more.
  std::optional<WallMs> next_step() const;
  // True once per horizon, from kRefillLeadMs before its end: time to ask the page for the next.
  bool take_refill(WallMs now);

 private:
  template <typename T>
  static std::size_t index_at(const std::vector<WingKey<T>>& track, WallMs now);
  // Moves a track's index to `now`; true when the picture it shows changed.
  template <typename T>
  static bool step(const std::vector<WingKey<T>>& track, std::size_t& index, WallMs now);

  std::optional<WingTimeline> timeline_;
  std::size_t companion_ = 0;
  std::size_t countdown_ = 0;
  std::size_t hint_ = 0;
  bool refill_asked_ = false;
};

}  // namespace ombrel
