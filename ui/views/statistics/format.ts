// How the statistics window writes durations and days.

import { localMidnight } from '../../engine/database/getStats'
import { DAY_MS, MINUTE_MS } from '../../engine/time'

/** Whole minutes, halves up: 30,000 → "1m", 3,600,000 → "1h", 5,400,000 → "1h 30m". */
export function formatShortDuration(ms: number): string {
  const n = Math.round(ms / MINUTE_MS)
  const h = Math.floor(n / 60)
  const m = n - h * 60
  if (h === 0) return `${m}m`
  return m === 0 ? `${h}h` : `${h}h ${m}m`
}

const shortDates = new Map<string, Intl.DateTimeFormat>()

function shortDate(at: number, locale: string | undefined): string {
  const key = locale ?? ''
  let format = shortDates.get(key)
  if (!format) {
    format = new Intl.DateTimeFormat(locale, { month: 'short', day: 'numeric' })
    shortDates.set(key, format)
  }
  return format.format(at)
}

/**
 * "Today", "Yesterday", "3d ago", or the short date in `locale` (the user's own when not given)
 * from a week back. Days count between local midnights; the rounding absorbs 23- and 25-hour days.
 */
export function formatRelativeDay(endedAt: number, now: number, locale?: string): string {
  const days = Math.round((localMidnight(now) - localMidnight(endedAt)) / DAY_MS)
  if (days === 0) return 'Today'
  if (days === 1) return 'Yesterday'
  if (days < 7) return `${days}d ago`
  return shortDate(endedAt, locale)
}
