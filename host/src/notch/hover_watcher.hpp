#pragma once
// The hover watcher's loop: sample the pointer, report crossings of the zone's edge, re-assert the
// overlay now and then, and otherwise sleep. The platform supplies the pointer, the sleeping and the
// effects, so the loop's rules run the same under a real display and under a test clock.

#include <chrono>
#include <optional>

#include "notch/zone.hpp"

namespace ombrel {

using HoverClock = std::chrono::steady_clock;

struct PointerPoint {
  double x;  // points on the whole desktop, y growing downwards
  double y;
};

enum class HoverWake { timeout, motion, zone_changed, stop };

// What may cut a sleep short. A timeout always ends it.
enum class WakeOn { nothing, zone, motion_or_zone };

class HoverPort {
 public:
  virtual ~HoverPort() = default;
  virtual HoverClock::time_point now() = 0;
  // nullopt: this sample could not be taken; the loop skips it.
  virtual std::optional<PointerPoint> pointer() = 0;
  // Whether a wait on motion_or_zone ends when the pointer moves (false: a server without raw motion).
  virtual bool reports_motion() const = 0;
  // Sleeps at most `limit`; `stop` ends the loop (the program stops its watcher on the way out).
  virtual HoverWake wait(HoverClock::duration limit, WakeOn wake_on) = 0;
  // The three effects of the loop; each hands its work on and returns at once, and a failure is ignored.
  virtual void set_click_through(bool ignore) = 0;
  virtual void send_hover(bool inside) = 0;
  virtual void reassert_overlay() = 0;
};

struct HoverPacing {
  // At most one sample per period while the pointer moves: a crossing is seen within one period.
  HoverClock::duration sample_period = std::chrono::milliseconds(33);
  // The longest sleep while the pointer is over the zone: catches a pointer that jumped away without
  // producing motion, such as a warp. Without motion reports the loop never sleeps longer than
  // `sample_period`.
  HoverClock::duration idle_wait = std::chrono::milliseconds(500);
  // The same while the pointer is elsewhere, where nearly all of the day is spent: a program that warps
  // it onto the notch is rarer still, and every wake here costs the X server a round trip too. Matched
  // to the overlay's period, so one wake does both.
  HoverClock::duration idle_wait_away = std::chrono::milliseconds(1980);
  // The overlay is re-asserted at the first sample this long after the last re-assertion (60 periods).
  HoverClock::duration overlay_period = std::chrono::milliseconds(1980);
  // false: sleep a whole sample period every time, whatever happens (blind polling).
  bool wake_early = true;

  // Sampling every period whatever the pointer does: the comparison for the event-driven default.
  static HoverPacing blind_poll() {
    HoverPacing pacing;
    pacing.idle_wait = pacing.sample_period;
    pacing.idle_wait_away = pacing.sample_period;
    pacing.wake_early = false;
    return pacing;
  }
};

// Runs until the platform's wait says stop. Starts with the pointer taken to be outside, so nothing is sent
// while it stays there; each crossing first switches click-through, then reports the new state.
// The zone's anchor is read at every sample: a change of it, announced as a change of the zone, applies at
// once.
void hover_watcher(HoverPort& platform, const Zone& zone, const HoverPacing& pacing = HoverPacing{});

}  // namespace ombrel
