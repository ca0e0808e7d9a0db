// Durations as the cards write them.

import { MINUTE_MS } from '../../engine/time'

/** 45 → "45 minutes", 60 → "1h", 90 → "1h 30m". */
export function formatMinutes(m: number): string {
  if (m < 60) return `${m} minutes`
  const h = Math.floor(m / 60)
  const r = m % 60
  return r === 0 ? `${h}h` : `${h}h ${r}m`
}

/** Today's total: "25m", or "2h 0m" from an hour up (minutes always shown). */
export function formatTodayTotal(ms: number): string {
  const n = Math.round(ms / MINUTE_MS)
  const h = Math.floor(n / 60)
  return h > 0 ? `${h}h ${n % 60}m` : `${n}m`
}
