// Which mood the companion shows, from the session, the notch surface and the time of day.

import type { TimerStatus } from '../../engine/timer/timerStore'
import type { SurfaceState } from '../../engine/notch/surfaceStore'
import type { Mood } from './sprite'

export interface MoodInputs {
  status: TimerStatus
  state: SurfaceState
  typing: boolean
  night: boolean
}

/** First match wins: the session outranks the surface, which outranks the time of day. */
export function currentMood({ status, state, typing, night }: MoodInputs): Mood {
  if (status === 'completed') return 'happy'
  if (status === 'break') return 'sleepy'
  if (status === 'paused') return 'relaxed'
  if (status === 'running') return 'focused'
  if (typing && state === 'expanded') return 'thinking'
  if (state === 'hover' || state === 'expanded') return 'attentive'
  if (night) return 'sleepy'
  return 'neutral'
}

/** Local hours 22:00 to 04:59. */
export function isNight(at: number): boolean {
  const hour = new Date(at).getHours()
  return hour >= 22 || hour < 5
}
