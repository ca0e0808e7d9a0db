// Slow decorative motion at whole points: the view repaints only when the drawn offset changes,
// never on the frames in between.

export function easeInOut(t: number): number {
  return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t)
}

/** −amplitude → +amplitude → −amplitude, `halfMs` each way, eased; rounded to whole points. */
export function swingAt(elapsedMs: number, halfMs: number, from: number, to: number): number {
  const phase = (elapsedMs % (2 * halfMs)) / halfMs
  const t = phase <= 1 ? phase : 2 - phase
  return Math.round(from + (to - from) * easeInOut(t))
}

export interface LoopClock {
  now(): number
  setInterval(fn: () => void, ms: number): number
  clearInterval(id: number): void
}

export const browserLoopClock: LoopClock = {
  now: () => performance.now(),
  setInterval: (fn, ms) => window.setInterval(fn, ms),
  clearInterval: (id) => window.clearInterval(id),
}

/** Calls `show` with `value(elapsed)` whenever it differs from the last value shown; returns stop. */
export function runSteppedLoop(value: (elapsedMs: number) => number, checkMs: number, show: (v: number) => void, clock: LoopClock = browserLoopClock) {
  const start = clock.now()
  let shown = value(0)
  show(shown)
  const id = clock.setInterval(() => {
    const next = value(clock.now() - start)
    if (next !== shown) {
      shown = next
      show(next)
    }
  }, checkMs)
  return () => clock.clearInterval(id)
}
