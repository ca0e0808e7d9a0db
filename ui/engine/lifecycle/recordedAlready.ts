// Whether a stored "activeSession" that ran out already has its row. Current builds remove the key
// in the row's own commit; older ones wrote the two apart, so a program that ended between them left
// a row that does not match the stored session to the millisecond: its run-out was written when the
// ticker saw it (a sample or more after `endsAt`, later still in a throttled page) and "Complete
// session" whenever it was pressed. Both kept the session's start, except that a session stored
// without one got `ended_at` minus the focused time, which is why the end is checked too.

import type { RecentSession, SessionRecord } from '../database/db'

// Far beyond a late sample; a later session of the same length ends at least a minute later.
const LATE_END_MS = 60_000

/** `record`: the row recovery would write for the stored session, ending at its `endsAt`. */
export function isRecordedAlready(row: RecentSession, record: SessionRecord): boolean {
  if (row.task !== record.task || row.duration_minutes !== record.durationMinutes) return false
  const lateBy = row.ended_at - record.endedAt
  return row.started_at === record.startedAt || (lateBy >= 0 && lateBy < LATE_END_MS)
}
