// The focused time of the current session as it really passes. The wall clock can be set forward or back
// under a session: its remaining time follows the wall, so its end moves, but the time it was focused is
// what passed on the clock that only runs forward while the session runs (neither a pause nor a sleep
// counts). While the clock is left alone the wall's account is kept, exact to the session's own instants.

import type { TimerRecord } from '../timer/timerStore'
import { MINUTE_MS } from '../time'

// The wall clock less the forward-only one moves by more than this only when the wall clock was set (or the
// computer slept); both are read a moment apart, and a time daemon slews the wall by far less.
const CLOCK_MOVED_MS = 1_000

type Measured = Pick<TimerRecord, 'status' | 'durationMinutes' | 'endsAt' | 'pausedRemainingMs' | 'startedAt'>

/** What the wall clock says the session has been focused so far: its total less what is left. */
export function focusedByWall(r: Measured, now: number): number {
  const total = r.durationMinutes * MINUTE_MS
  const remaining = r.status === 'paused' ? r.pausedRemainingMs : Math.max(0, r.endsAt - now)
  return Math.min(total, Math.max(0, total - remaining))
}

/** `elapsed`: milliseconds on a clock that only moves forward and stops while the computer sleeps. */
export function createFocusedTime(elapsed: () => number) {
  // The session measured, known by its start; its focused time before the current run, and that run's start.
  let session: number | null = null
  let banked = 0
  let runningSince: number | null = null
  // The wall clock less the forward-only one when the session was met, and whether that has changed since.
  let offset = 0
  let clockMoved = false

  const stopRun = () => {
    if (runningSince === null) return
    banked += elapsed() - runningSince
    runningSince = null
  }
  const noteClock = (now: number) => {
    if (Math.abs(now - elapsed() - offset) > CLOCK_MOVED_MS) clockMoved = true
  }

  return {
    /** Follows the timer: called with the record after every change, and once with the record it starts from. */
    follow(r: Measured, now: number): void {
      if (r.status !== 'running' && r.status !== 'paused') {
        stopRun()
        return
      }
      if (r.startedAt !== session) {
        // A new session, or one met part-way (restored at start): what passed before is the wall's to say.
        session = r.startedAt
        banked = focusedByWall(r, now)
        runningSince = null
        offset = now - elapsed()
        clockMoved = false
      }
      noteClock(now)
      if (r.status === 'running' && runningSince === null) runningSince = elapsed()
      if (r.status === 'paused') stopRun()
    },

    /** The focused time of the session `r` ends, at `now`, before the change that ends it is followed. */
    focusedMs(r: Measured, now: number): number {
      const byWall = focusedByWall(r, now)
      if (r.startedAt !== session) return byWall
      noteClock(now)
      // Left alone, the wall clock's account holds, exact to the session's own instants.
      if (!clockMoved) return byWall
      const measured = banked + (runningSince === null ? 0 : elapsed() - runningSince)
      return Math.min(r.durationMinutes * MINUTE_MS, Math.max(0, measured))
    },
  }
}

/** A row's start: the session's own, but never less than its focused time before its end. */
export const rowStart = (startedAt: number, endedAt: number, focusedMs: number): number =>
  startedAt !== 0 ? Math.min(startedAt, endedAt - focusedMs) : endedAt - focusedMs
