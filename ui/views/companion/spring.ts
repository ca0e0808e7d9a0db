// The springs the companion's offsets follow, drawn at whole device pixels.
// A spring eased at 60 frames a second repaints the notch ~60 times a second under software
// rendering; the companion moves a few device pixels at a time, so it is enough to redraw at
// the instants the rounded position changes. The motion is solved in closed form, which gives
// those instants ahead of time, and one timer waits for the next.

import { TimerSlot, type Scheduler } from './scheduler'

/** A spring pulling a unit mass toward its target. */
export interface SpringConfig {
  stiffness: number
  damping: number
}

export const verticalSpring: SpringConfig = { stiffness: 500, damping: 26 }
export const horizontalSpring: SpringConfig = { stiffness: 300, damping: 24 }

/** Beyond this the springs above are within a millionth of their travel: snap to the target. */
export const SETTLE_MS = 1200

/** Offset from the target and velocity, `t` seconds after leaving offset `y0` at velocity `v0`. */
export function springAt({ stiffness, damping }: SpringConfig, y0: number, v0: number, t: number) {
  const w = Math.sqrt(stiffness)
  const zeta = damping / (2 * w)
  if (zeta < 1) {
    const a = zeta * w
    const b = w * Math.sqrt(1 - zeta * zeta)
    const decay = Math.exp(-a * t)
    const [cos, sin] = [Math.cos(b * t), Math.sin(b * t)]
    return {
      y: decay * (y0 * cos + ((v0 + a * y0) / b) * sin),
      v: decay * (v0 * cos - ((a * v0 + w * w * y0) / b) * sin),
    }
  }
  if (zeta === 1) {
    const decay = Math.exp(-w * t)
    return { y: decay * (y0 + (v0 + w * y0) * t), v: decay * (v0 - w * (v0 + w * y0) * t) }
  }
  const root = w * Math.sqrt(zeta * zeta - 1)
  const [r1, r2] = [-zeta * w + root, -zeta * w - root]
  const c2 = (v0 - r1 * y0) / (r2 - r1)
  const c1 = y0 - c2
  return {
    y: c1 * Math.exp(r1 * t) + c2 * Math.exp(r2 * t),
    v: r1 * c1 * Math.exp(r1 * t) + r2 * c2 * Math.exp(r2 * t),
  }
}

/**
 * How many milliseconds after leaving offset `y0` at velocity `v0` the spring stays for good within
 * `margin` of its target: an underdamped spring's swing never exceeds its decaying envelope. Infinity
 * where no such bound is worked out (the other damping regimes, which these springs are not).
 */
export function withinAfterMs({ stiffness, damping }: SpringConfig, y0: number, v0: number, margin: number) {
  const w = Math.sqrt(stiffness)
  const zeta = damping / (2 * w)
  if (zeta >= 1 || margin <= 0) return Infinity
  const a = zeta * w
  const b = w * Math.sqrt(1 - zeta * zeta)
  const amplitude = Math.hypot(y0, (v0 + a * y0) / b)
  return amplitude <= margin ? 0 : (1000 * Math.log(amplitude / margin)) / a
}

/** Where a spring stands at an instant: its offset and speed, the target it heads for, and the offset drawn. */
export interface SpringPosition {
  offset: number
  velocity: number
  target: number
  shown: number
}

/** Where a spring that stood at `from` stands `ms` later, left to itself. */
export function springPositionAfter(config: SpringConfig, from: SpringPosition, ms: number): SpringPosition {
  if (ms <= 0) return from
  const { y, v } = springAt(config, from.offset - from.target, from.velocity, ms / 1000)
  return { ...from, offset: from.target + y, velocity: v }
}

export interface SteppedSpring {
  /** Springs toward a new target from wherever it is now, keeping its speed. */
  moveTo(target: number): void
  position(): SpringPosition
  stop(): void
}

/**
 * A spring in sprite pixels, drawn `devicePerUnit` device pixels to the sprite pixel: `onOffset`
 * gets the offset rounded to the nearest device pixel, and only when that changes. With a
 * `cadenceMs`, redraws wait for the next multiple of it on the clock, so several springs on the
 * same cadence change together and a glide costs at most one redraw per beat. It starts at rest at `at`,
 * or moving from where another spring stood.
 */
export function playSteppedSpring(
  config: SpringConfig,
  devicePerUnit: number,
  scheduler: Scheduler,
  onOffset: (units: number) => void,
  at: number | SpringPosition = 0,
  cadenceMs = 0,
): SteppedSpring {
  const timer = new TimerSlot(scheduler)
  const from = typeof at === 'number' ? { offset: at, velocity: 0, target: at, shown: at } : at
  let target = from.target
  let start = scheduler.now()
  let y0 = from.offset - from.target
  let v0 = from.velocity
  let drawn = Math.round(from.shown * devicePerUnit) || 0

  const state = (ms: number) => springAt(config, y0, v0, (ms - start) / 1000)
  const levelAt = (ms: number) =>
    ms - start >= SETTLE_MS
      ? Math.round(target * devicePerUnit)
      : Math.round((target + state(ms).y) * devicePerUnit)

  const draw = (ms: number) => {
    const level = levelAt(ms) || 0 // no −0
    if (level !== drawn) {
      drawn = level
      onOffset(level / devicePerUnit)
    }
    waitForChange(ms)
  }
  const wakeAt = (ms: number) => {
    const due = cadenceMs > 0 ? Math.ceil(ms / cadenceMs) * cadenceMs : ms
    timer.set(due - scheduler.now(), () => draw(scheduler.now()))
  }
  // The first millisecond whose level differs from the one drawn. Only the swing is searched: once
  // the spring keeps inside its target's device pixel, the level there is the settled one.
  const waitForChange = (from: number) => {
    timer.clear()
    const settled = Math.round(target * devicePerUnit)
    const leeway = 0.5 - Math.abs(target * devicePerUnit - settled) - 1e-9
    const still =
      start + Math.min(SETTLE_MS, withinAfterMs(config, y0 * devicePerUnit, v0 * devicePerUnit, leeway))
    const first = Math.floor(from) + 1
    for (let ms = first; ms <= still; ms++) {
      if (levelAt(ms) !== drawn) return wakeAt(ms)
    }
    if (settled !== drawn) wakeAt(Math.max(first, Math.floor(still) + 1))
  }

  const positionAt = (now: number): SpringPosition => {
    const { y, v } = now - start >= SETTLE_MS ? { y: 0, v: 0 } : state(now)
    return { offset: target + y, velocity: v, target, shown: drawn / devicePerUnit }
  }
  waitForChange(start)

  return {
    moveTo(next) {
      const now = scheduler.now()
      const { offset, velocity } = positionAt(now)
      target = next
      start = now
      y0 = offset - next
      v0 = velocity
      waitForChange(now)
    },
    position: () => positionAt(scheduler.now()),
    stop: () => timer.clear(),
  }
}
