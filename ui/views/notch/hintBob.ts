// The first-run hint's bob: down 3 points and back every 2 s, eased, for as long as it shows. Drawn at
// whole points, it changes a few times a bob; while the host plays the wings it plays these steps too.

import { swingAt } from './steppedLoop'

const BOB_HALF_MS = 1_000
/** The bob repeats itself every this long. */
export const HINT_BOB_PERIOD_MS = 2 * BOB_HALF_MS
export const HINT_BOB_POINTS = 3
/** How finely the bob is looked at for the instants its drawn offset changes. */
export const HINT_STEP_MS = 20

/** The hint's downward offset in whole points, `elapsedMs` after it appeared. */
export function hintBobAt(elapsedMs: number): number {
  return swingAt(elapsedMs, BOB_HALF_MS, 0, HINT_BOB_POINTS)
}

/**
 * The instants in (`from`, `until`] at which a stepped value of the time changes, with the new value.
 * A value that repeats every `periodMs` (a whole number of steps) is looked at over one period only and
 * the rest is copied: a minute of the hint's bob is otherwise 3,000 looks, each an eased curve solved
 * by bisection.
 */
export function steppedChanges(
  value: (at: number) => number,
  from: number,
  until: number,
  stepMs: number,
  periodMs?: number,
): { at: number; value: number }[] {
  const changes: { at: number; value: number }[] = []
  const lookUntil = periodMs === undefined ? until : Math.min(until, from + periodMs)
  let shown = value(from)
  for (let at = (Math.floor(from / stepMs) + 1) * stepMs; at <= lookUntil; at += stepMs) {
    const next = value(at)
    if (next !== shown) {
      changes.push({ at, value: next })
      shown = next
    }
  }
  if (periodMs === undefined || changes.length === 0) return changes
  const once = changes.length
  for (let shift = periodMs; from + shift < until; shift += periodMs) {
    for (let i = 0; i < once; i++) {
      const at = changes[i]!.at + shift
      if (at > until) return changes
      changes.push({ at, value: changes[i]!.value })
    }
  }
  return changes
}
