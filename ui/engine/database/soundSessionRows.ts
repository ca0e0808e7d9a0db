// Which `sessions` rows hold numbers the windows can show. The table is an ordinary file: another
// program or a damaged page may leave text in a number column, or a focused time of 1e308, and one
// such row would turn every total into NaN or Infinity. Those rows are left out of every read.

import { MAX_SESSION_MINUTES } from '../sessionMinutes'
import { DAY_MS, LAST_INSTANT_MS, MINUTE_MS } from '../time'

const number = (column: string, min: number, max: number) =>
  `typeof(${column}) IN ('integer', 'real') AND ${column} BETWEEN ${min} AND ${max}`

const MAX_FOCUSED_MS = MAX_SESSION_MINUTES * MINUTE_MS

/** What the statistics add up: the focused time and the end. */
export const countableSession = [
  number('focused_ms', 0, MAX_FOCUSED_MS),
  number('ended_at', 0, LAST_INSTANT_MS),
].join(' AND ')

/**
 * The latest end a read takes at `now`: a clock set back leaves rows that end a little after now, which still
 * count; a row that ends further ahead (317 years, say) cannot have been recorded and is left out.
 */
export const latestEnd = (now: number) => now + FUTURE_END_TOLERANCE_MS

const FUTURE_END_TOLERANCE_MS = DAY_MS

/** Every column a recent-session row shows or carries. */
export const showableSession = [
  countableSession,
  "typeof(task) = 'text'",
  number('duration_minutes', 0, MAX_SESSION_MINUTES),
  number('started_at', 0, LAST_INSTANT_MS),
  'completed IN (0, 1)',
].join(' AND ')
