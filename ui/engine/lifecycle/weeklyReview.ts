// Once per ISO week, on the first start of the main window that is not on a Sunday, tells the
// user how long they focused in the last seven-day window.

import type { FocusStats } from '../database/getStats'
import { settings } from '../settings'
import { DAY_MS, MINUTE_MS } from '../time'

/** The ISO 8601 week of a local date with its week-numbering year, e.g. "2026-W53", "2027-W1". */
export function isoWeekKey(date: Date): string {
  // Calendar arithmetic on the local date's day number in UTC, where every day is 24 hours.
  const day = Date.UTC(date.getFullYear(), date.getMonth(), date.getDate())
  const weekday = new Date(day).getUTCDay() || 7
  const thursday = day + (4 - weekday) * DAY_MS
  const year = new Date(thursday).getUTCFullYear()
  const week = Math.ceil(((thursday - Date.UTC(year, 0, 1)) / DAY_MS + 1) / 7)
  return `${year}-W${week}`
}

/** "25 minutes", "2h", "1h 30m"; the minutes rounded to the nearest, halves up. */
export function formatFocusDuration(ms: number): string {
  const minutes = Math.round(ms / MINUTE_MS)
  const hours = Math.floor(minutes / 60)
  const rest = minutes % 60
  if (hours === 0) return `${rest} minutes`
  if (rest === 0) return `${hours}h`
  return `${hours}h ${rest}m`
}

export interface WeeklyReviewDeps {
  now: () => number
  getSetting: (key: string) => Promise<string | null>
  setSetting: (key: string, value: string | null) => Promise<void>
  getStats: () => Promise<Pick<FocusStats, 'lastWeekMs'>>
  notify: (title: string, body: string) => void
}

export const weeklyReviewTitle = 'Your week in focus'

export async function runWeeklyReview(deps: WeeklyReviewDeps): Promise<void> {
  const today = new Date(deps.now())
  if (today.getDay() === 0) return
  const week = isoWeekKey(today)
  if ((await deps.getSetting(settings.lastWeeklyReview.key)) === week) return
  // Statistics that cannot be read end the review unwritten: it is tried again at the next start.
  const { lastWeekMs } = await deps.getStats()
  deps.setSetting(settings.lastWeeklyReview.key, week).catch(() => {})
  if (lastWeekMs > 0) {
    deps.notify(weeklyReviewTitle, `Last week you focused for ${formatFocusDuration(lastWeekMs)}.`)
  }
}
