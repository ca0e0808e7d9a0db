// What the collapsed notch's control says to a screen reader: what pressing it does and the session's
// state. The time is given to the minute, so the name changes once a minute, not at every tick.

import type { TimerStatus } from '../../engine/timer/timerStore'

const minutesLeft = (ms: number) => {
  const minutes = Math.max(1, Math.ceil(ms / 60_000))
  return minutes === 1 ? '1 minute left' : `${minutes} minutes left`
}

export function notchControlName(status: TimerStatus, remainingMs: number): string {
  switch (status) {
    case 'running':
      return `Ombrel: focusing, ${minutesLeft(remainingMs)}. Opens the session card`
    case 'paused':
      return `Ombrel: paused, ${minutesLeft(remainingMs)}. Opens the session card`
    case 'break':
      return `Ombrel: on a break, ${minutesLeft(remainingMs)}. Opens the session card`
    case 'completed':
      return 'Ombrel: session complete. Opens the completion card'
    default:
      return 'Ombrel: idle. Opens the session composer'
  }
}
