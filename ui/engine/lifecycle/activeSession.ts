// The session that is running, paused or on a break, as stored under "activeSession" so that a
// restart can pick it up again.

import { z } from 'zod'
import { isSessionMinutes } from '../sessionMinutes'
import type { TimerRecord } from '../timer/timerStore'
import { LAST_INSTANT_MS, MINUTE_MS } from '../time'

const instant = z.number().min(0).max(LAST_INSTANT_MS)

// Members beyond these six are dropped; a missing, ill-typed or out-of-range one rejects the whole
// text: a session of 1e308 minutes could never end, and its row would never be written.
const activeSessionSchema = z
  .object({
    status: z.enum(['running', 'paused', 'break']),
    task: z.string(),
    durationMinutes: z.number().refine(isSessionMinutes),
    endsAt: instant,
    pausedRemainingMs: z.number().min(0),
    startedAt: instant,
  })
  .refine((s) => s.pausedRemainingMs <= s.durationMinutes * MINUTE_MS)

export type ActiveSession = z.infer<typeof activeSessionSchema>

/** The stored text as an `ActiveSession`, or null when it is not JSON or fails a check. */
export function parseActiveSession(text: string): ActiveSession | null {
  let value: unknown
  try {
    value = JSON.parse(text)
  } catch {
    return null
  }
  const parsed = activeSessionSchema.safeParse(value)
  return parsed.success ? parsed.data : null
}

/** The JSON text of the record's six session members, in their stored order. */
export function activeSessionText(r: TimerRecord): string {
  const session: Record<keyof ActiveSession, unknown> = {
    status: r.status,
    task: r.task,
    durationMinutes: r.durationMinutes,
    endsAt: r.endsAt,
    pausedRemainingMs: r.pausedRemainingMs,
    startedAt: r.startedAt,
  }
  return JSON.stringify(session)
}
