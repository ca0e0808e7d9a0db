#include "notch/hover_watcher.hpp"

#include "notch/hover_zone.hpp"

namespace ombrel {

void hover_watcher(HoverPlatform& platform, const Zone& zone, double screen_width, const HoverPacing& pacing) {
  bool inside = false;
  HoverClock::time_point next_overlay = platform.now() + pacing.overlay_period;
  for (;;) {
    if (const std::optional<PointerPoint> pointer = platform.pointer()) {
      // A sample between set_zone's two stores may pair a new width with an old height; the next corrects it.
      const bool now_inside =
          zone_contains(screen_width, zone.width.load(std::memory_order_relaxed),
                        zone.height.load(std::memory_order_relaxed), pointer->x, pointer->y);
      if (now_inside != inside) {
        platform.set_click_through(!now_inside);
        platform.send_hover(now_inside);
        inside = now_inside;
      }
    }
    const HoverClock::time_point sampled_at = platform.now();
    if (sampled_at >= next_overlay) {
      platform.reassert_overlay();
      next_overlay = sampled_at + pacing.overlay_period;
    }

    HoverWake wake = platform.wait(pacing.idle_wait, pacing.wake_early ? WakeOn::motion_or_zone : WakeOn::nothing);
    if (wake == HoverWake::motion) {
      // Motion comes in bursts of many events: sample once per period, but a new zone still applies at once.
      const HoverClock::time_point due = sampled_at + pacing.sample_period;
      const HoverClock::time_point now = platform.now();
      if (now < due) wake = platform.wait(due - now, WakeOn::zone);
    }
    if (wake == HoverWake::stop) return;
  }
}

}  // namespace ombrel
