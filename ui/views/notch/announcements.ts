// What a screen reader is told when the session changes by itself or out of sight: a start, a pause, the
// end of a session (urgent: its card waits for an answer) and of a break, and each notice.

import type { TimerRecord } from '../../engine/timer/timerStore'
import type { Notice } from '../../engine/notices/noticeStore'
import { formatMinutes } from '../composer/formatMinutes'

export interface Announcement {
  text: string
  urgent: boolean
}

const polite = (text: string): Announcement => ({ text, urgent: false })

export function timerAnnouncement(next: TimerRecord, previous: TimerRecord): Announcement | null {
  if (next.status === previous.status) return null
  const length = formatMinutes(next.durationMinutes)
  switch (next.status) {
    case 'running':
      if (previous.status === 'paused') return polite('Session resumed')
      return polite(
        next.task ? `Focus session started: ${next.task}, ${length}` : `Focus session started, ${length}`,
      )
    case 'paused':
      return polite('Session paused')
    case 'completed':
      return {
        text: `Session complete. Nice work: ${length} of focused work. Start another session, take a short break, or skip.`,
        urgent: true,
      }
    case 'break':
      return polite('Break started')
    default:
      return previous.status === 'break' ? polite('Break over') : null
  }
}

export function noticeAnnouncement({ title, body }: Notice): Announcement {
  if (!body) return polite(title)
  return polite(/[.?!]$/.test(title) ? `${title} ${body}` : `${title}. ${body}`)
}
