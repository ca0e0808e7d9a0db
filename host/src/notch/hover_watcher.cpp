#include "notch/hover_watcher.hpp"

#include "notch/hover_zone.hpp"

namespace ombrel {

void hover_watcher(HoverPort& platform, const Zone& zone, const HoverPacing& pacing) {
  bool inside = false;
  HoverClock::time_point next_overlay = platform.now() + pacing.overlay_period;
  // When the last sample that followed motion was taken; pacing counts from there only, so a pointer that
  // starts moving is sampled at once even just after a timed sample.
  HoverClock::time_point last_motion_sample = HoverClock::time_point::min();
  HoverWake wake = HoverWake::timeout;
  // Nothing ends a sleep when the pointer moves: sampling each period is the only way to see it in time.
  const bool motion_wakes = platform.reports_motion();
  for (;;) {
    if (const std::optional<PointerPoint> pointer = platform.pointer()) {
      // A sample between set_zone's two stores may pair a new width with an old height; the next corrects it.
      const bool now_inside =
          zone_contains(zone.anchor(), zone.width.load(std::memory_order_relaxed),
                        zone.height.load(std::memory_order_relaxed), pointer->x, pointer->y);
      if (now_inside != inside) {
        platform.set_click_through(!now_inside);
        platform.send_hover(now_inside);
        inside = now_inside;
      }
    }
    const HoverClock::time_point sampled_at = platform.now();
    if (wake == HoverWake::motion) last_motion_sample = sampled_at;
    if (sampled_at >= next_overlay) {
      platform.reassert_overlay();
      next_overlay = sampled_at + pacing.overlay_period;
    }

    const HoverClock::duration idle_wait =
        !motion_wakes ? pacing.sample_period : (inside ? pacing.idle_wait : pacing.idle_wait_away);
    wake = platform.wait(idle_wait, pacing.wake_early ? WakeOn::motion_or_zone : WakeOn::nothing);
    if (wake == HoverWake::motion && last_motion_sample != HoverClock::time_point::min()) {
      // Motion comes in bursts of many events: sample once per period, but a new zone still applies at once.
      const HoverClock::time_point due = last_motion_sample + pacing.sample_period;
      const HoverClock::time_point now = platform.now();
      if (now < due) {
        const HoverWake cut_short = platform.wait(due - now, WakeOn::zone);
        if (cut_short != HoverWake::timeout) wake = cut_short;
      }
    }
    if (wake == HoverWake::stop) return;
  }
}

}  // namespace ombrel
