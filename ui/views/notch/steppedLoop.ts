// Slow decorative motion at whole points: the view repaints only when the drawn offset changes,
// never on the frames in between.

import { easeInOut } from '../companion/breathing'
import { browserScheduler, type Scheduler } from '../companion/scheduler'

/** −amplitude → +amplitude → −amplitude, `halfMs` each way, eased; rounded to whole points. */
export function swingAt(elapsedMs: number, halfMs: number, from: number, to: number): number {
  const phase = (elapsedMs % (2 * halfMs)) / halfMs
  const t = phase <= 1 ? phase : 2 - phase
  // The eased midpoint may land a hair below zero: −0 is shown as 0.
  return Math.round(from + (to - from) * easeInOut(t)) || 0
}

// How far ahead a change is looked for before the loop wakes anyway, in steps.
const LOOKAHEAD_STEPS = 1_000

/**
 * Calls `show` with `value(elapsed)` whenever it differs from the last value shown, looking ahead in
 * `stepMs` steps for the next change and sleeping until then: every wake-up of the page costs, so
 * it wakes only when there is something to draw. Time is counted from `start` (now, unless the loop
 * carries on an earlier one). Returns stop.
 */
export function runSteppedLoop(
  value: (elapsedMs: number) => number,
  stepMs: number,
  show: (v: number) => void,
  clock: Scheduler = browserScheduler,
  start = clock.now(),
) {
  let shown = value(clock.now() - start)
  show(shown)
  let id = 0
  const schedule = () => {
    const elapsed = clock.now() - start
    let wakeAt = elapsed
    for (let i = 0; i < LOOKAHEAD_STEPS; i++) {
      wakeAt = (Math.floor(wakeAt / stepMs) + 1) * stepMs
      if (value(wakeAt) !== shown) break
    }
    id = clock.setTimeout(() => {
      const next = value(clock.now() - start)
      if (next !== shown) {
        shown = next
        show(next)
      }
      schedule()
    }, wakeAt - elapsed)
  }
  schedule()
  return () => clock.clearTimeout(id)
}
