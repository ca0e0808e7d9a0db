// Today's, this week's and last week's focused time, streaks of days with focus, and the daily
// goal, from the sessions of the last 90 days. Days are local calendar days; stepping back is
// done in fixed 86,400,000 ms steps from today's local midnight.

import type { Database } from './openDatabase'
import { countableSession, latestEnd } from './soundSessionRows'
import { readSetting, settings } from '../settings'
import { DAY_MS } from '../time'

export interface FocusStats {
  todayMs: number
  sessionsToday: number
  weekMs: number
  lastWeekMs: number
  currentStreak: number
  longestStreak: number
  dailyGoalMinutes: number
}

export interface EndedSession {
  focused_ms: number
  ended_at: number
}

export const WINDOW_DAYS = 90

/** The local calendar date of an instant, e.g. "2026-0-5" for 5 January 2026 (month from 0). */
export function dayKey(at: number): string {
  const d = new Date(at)
  return `${d.getFullYear()}-${d.getMonth()}-${d.getDate()}`
}

export function localMidnight(at: number): number {
  const d = new Date(at)
  d.setHours(0, 0, 0, 0)
  return d.getTime()
}

// 36 hours past a midnight is always within the next day, also after a 23- or 25-hour day.
const nextMidnight = (midnight: number) => localMidnight(midnight + 36 * 3_600_000)

/** The sessions that ended at or after this instant are the ones the statistics read. */
export const windowStart = (now: number) => localMidnight(now) - WINDOW_DAYS * DAY_MS

export function computeStats(
  rows: readonly EndedSession[],
  now: number,
  goalText: string | null,
): FocusStats {
  const today = localMidnight(now)
  const weekStart = today - 6 * DAY_MS
  const lastWeekStart = today - 13 * DAY_MS
  const days = new Set<string>()
  let todayMs = 0
  let sessionsToday = 0
  let weekMs = 0
  let lastWeekMs = 0

  // Local-date arithmetic dominates the pass, and rows come mostly grouped by day: remember the
  // bounds of the last row's day and work out a key only for an instant outside them.
  let dayFrom = Infinity
  let dayTo = -Infinity
  for (const { focused_ms: focused, ended_at: ended } of rows) {
    if (ended < dayFrom || ended >= dayTo) {
      dayFrom = localMidnight(ended)
      dayTo = nextMidnight(dayFrom)
      // A day with only zero-length sessions is still a day with sessions.
      days.add(dayKey(ended))
    }
    if (ended >= today) {
      todayMs += focused
      sessionsToday += 1
    }
    if (ended >= weekStart) weekMs += focused
    else if (ended >= lastWeekStart) lastWeekMs += focused
  }

  const hasSession = (d: number) => days.has(dayKey(today - d * DAY_MS))

  // An empty today does not break the streak: counting starts from yesterday then.
  let currentStreak = 0
  for (let d = 0; d <= WINDOW_DAYS; d++) {
    if (hasSession(d)) currentStreak += 1
    else if (d !== 0) break
  }

  let longestStreak = 0
  let run = 0
  for (let d = WINDOW_DAYS; d >= 0; d--) {
    run = hasSession(d) ? run + 1 : 0
    longestStreak = Math.max(longestStreak, run)
  }

  return {
    todayMs,
    sessionsToday,
    weekMs,
    lastWeekMs,
    currentStreak,
    longestStreak,
    dailyGoalMinutes: readSetting(settings.dailyGoalMinutes, goalText),
  }
}

export async function getStats(deps: {
  open: () => Promise<Database>
  getSetting: (key: string) => Promise<string | null>
  now: () => number
}): Promise<FocusStats> {
  const now = deps.now()
  const db = await deps.open()
  const [rows, goal] = await Promise.all([
    db.select<EndedSession>(
      `SELECT focused_ms, ended_at FROM sessions WHERE ended_at BETWEEN $1 AND $2 AND ${countableSession}`,
      [windowStart(now), latestEnd(now)],
    ),
    deps.getSetting(settings.dailyGoalMinutes.key),
  ])
  return computeStats(rows, now, goal)
}
