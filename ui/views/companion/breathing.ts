// Breathing: body and face grow a little taller and narrower and back, for ever.
// Under software rendering every repaint costs ~15–20 ms of CPU, and a few percent of a
// 20-point sprite is under one device pixel, so the curve is quantised to whole device pixels
// of the outline and the drawing changes only at the instants the outline actually moves.

import { TimerSlot, type Scheduler } from './scheduler'
import type { Mood } from './sprite'

export interface BreathCycle {
  periodMs: number
  /** Vertical scale at the top of the breath. */
  peakY: number
  /** Horizontal scale at the top of the breath. */
  peakX: number
}

export const livelyBreath: BreathCycle = { periodMs: 8000, peakY: 1.04, peakX: 0.98 }
export const calmBreath: BreathCycle = { periodMs: 10000, peakY: 1.02, peakX: 0.995 }

export function breathCycleFor(mood: Mood): BreathCycle {
  return mood === 'focused' || mood === 'sleepy' || mood === 'relaxed' ? calmBreath : livelyBreath
}

/** The scale origin, in sprite pixels: the bottom centre of the visible frame. */
export const BREATH_ORIGIN = { x: 10, y: 16 } as const
const SPRITE_TALL = 13 // from the top of the frame (y = 3) down to the origin
const SPRITE_HALF_WIDE = 8 // from either side of the frame (x = 2, x = 18) to the origin

export interface BreathScale {
  sx: number
  sy: number
}

export const NO_BREATH: BreathScale = { sx: 1, sy: 1 }

const bezier = (u: number, p1: number, p2: number) =>
  3 * u * (1 - u) ** 2 * p1 + 3 * u ** 2 * (1 - u) * p2 + u ** 3

/** The u in [0, 1] where a monotonic cubic Bézier coordinate reaches `value`. */
function solve(value: number, p1: number, p2: number): number {
  let lo = 0
  let hi = 1
  for (let i = 0; i < 40; i++) {
    const mid = (lo + hi) / 2
    if (bezier(mid, p1, p2) < value) lo = mid
    else hi = mid
  }
  return (lo + hi) / 2
}

/** CSS ease-in-out, cubic-bezier(0.42, 0, 0.58, 1). */
export function easeInOut(t: number): number {
  if (t <= 0) return 0
  if (t >= 1) return 1
  return bezier(solve(t, 0.42, 0.58), 0, 1)
}

/** The time at which ease-in-out reaches `value`. */
function easeInOutInverse(value: number): number {
  return bezier(solve(value, 0, 1), 0.42, 0.58)
}

/** How far into the breath (0 → 1 → 0) at a point of the cycle, eased on the way in and out. */
export function breathDepth(phase: number): number {
  const p = phase - Math.floor(phase)
  return p < 0.5 ? easeInOut(p * 2) : easeInOut(2 - p * 2)
}

export interface BreathStep extends BreathScale {
  /** From the start of the cycle. */
  atMs: number
}

/**
 * The scales to draw over one cycle for a sprite `size` points wide on a screen with
 * `pixelRatio` device pixels a point: each one moves the top edge and each side edge by a
 * whole number of device pixels (the nearest to the smooth curve), and a new step begins
 * only where that number changes.
 */
export function breathSteps(cycle: BreathCycle, size: number, pixelRatio: number): BreathStep[] {
  const devicePerSprite = (size / 16) * pixelRatio
  const tall = SPRITE_TALL * devicePerSprite
  const halfWide = SPRITE_HALF_WIDE * devicePerSprite
  const reachY = (cycle.peakY - 1) * tall // device pixels the top edge rises at the peak
  const reachX = (1 - cycle.peakX) * halfWide // device pixels each side comes in at the peak
  const levels = (atMs: number) => {
    const depth = breathDepth(atMs / cycle.periodMs)
    return [Math.round(reachY * depth), Math.round(reachX * depth)] as const
  }
  // The outline moves where the rounded reach changes: at depth (k − ½) / reach for the k-th
  // pixel, once breathing in and once breathing out.
  const candidates = new Set([0])
  for (const reach of [reachY, reachX]) {
    for (let k = 1; k <= Math.round(reach); k++) {
      const phase = easeInOutInverse((k - 0.5) / reach) / 2
      candidates.add(Math.ceil(phase * cycle.periodMs))
      candidates.add(Math.ceil((1 - phase) * cycle.periodMs))
    }
  }
  const steps: BreathStep[] = []
  let last = ''
  for (const atMs of [...candidates].sort((a, b) => a - b)) {
    if (atMs >= cycle.periodMs) continue
    const [up, inward] = levels(atMs)
    const key = `${up}/${inward}`
    if (key === last) continue
    last = key
    steps.push({ atMs, sy: 1 + up / tall, sx: 1 - inward / halfWide })
  }
  return steps
}

/** The step that shows `elapsedMs` into the breath: its cycle and its index in `steps`. */
function stepAt(steps: readonly BreathStep[], periodMs: number, elapsedMs: number) {
  const cycle = Math.floor(Math.max(0, elapsedMs) / periodMs)
  const into = Math.max(0, elapsedMs) - cycle * periodMs
  let index = 0
  while (index + 1 < steps.length && steps[index + 1]!.atMs <= into) index += 1
  return { cycle, index }
}

/**
 * Plays the steps, cycle after cycle, from `startedAt` (now unless it carries on an earlier breath),
 * calling `onScale` at once and then at each change only. A cycle with a single step never schedules
 * anything. Returns the stop function.
 */
export function playBreath(
  steps: readonly BreathStep[],
  periodMs: number,
  scheduler: Scheduler,
  onScale: (scale: BreathScale) => void,
  startedAt = scheduler.now(),
): () => void {
  const first = steps[0]
  const at = stepAt(steps, periodMs, scheduler.now() - startedAt)
  const current = steps[at.index]
  onScale(current ? { sx: current.sx, sy: current.sy } : NO_BREATH)
  if (steps.length < 2) return () => {}
  const timer = new TimerSlot(scheduler)
  const started = startedAt
  // The cycle usually ends where it began: then the next one goes straight to its second step.
  const last = steps[steps.length - 1]!
  const wrapTo = last.sx === first!.sx && last.sy === first!.sy ? 1 : 0
  let { cycle, index } = at
  const next = () => {
    index += 1
    if (index >= steps.length) {
      index = wrapTo
      cycle += 1
    }
    const step = steps[index]!
    // Due times come from the start, so late timers never add up to drift.
    timer.set(started + cycle * periodMs + step.atMs - scheduler.now(), () => {
      onScale({ sx: step.sx, sy: step.sy })
      next()
    })
  }
  next()
  return () => timer.clear()
}
