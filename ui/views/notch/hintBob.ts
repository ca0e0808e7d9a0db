// The first-run hint's bob: a few bobs, then a long rest, then a few again. Every visible step of the
// hint is a repaint of the overlay, and it shows for as long as a new user has not found the notch.

import { swingAt } from './steppedLoop'

const BOB_HALF_MS = 1_000
const BOB_POINTS = 3
/** Three bobs of 2 s each… */
export const HINT_BURST_MS = 3 * 2 * BOB_HALF_MS
/** …once a minute. */
export const HINT_BURST_EVERY_MS = 60_000

/** The hint's downward offset in whole points, `elapsedMs` after it appeared. */
export function hintBobAt(elapsedMs: number): number {
  const sinceBurst = elapsedMs % HINT_BURST_EVERY_MS
  return sinceBurst < HINT_BURST_MS ? swingAt(sinceBurst, BOB_HALF_MS, 0, BOB_POINTS) : 0
}
