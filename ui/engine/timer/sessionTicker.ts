// Samples the clock while a session runs or a break lasts: derives the remaining time, ends the
// session or break at zero, and asks for the once-per-session milestones and long-focus notice.

import { MINUTE_MS } from '../time'
import type { GestureStore } from './gestureStore'
import type { TimerRecord, TimerStore } from './timerStore'

export const SAMPLE_INTERVAL_MS = 250
const LONG_FOCUS_MS = 90 * MINUTE_MS

export const longFocusTitle = 'You’ve been focused a while'
export const longFocusBody = 'Stretch, drink water, look away for a moment.'

/** Whether nobody on the page shows the remaining time: the host draws the countdown from its own list. */
export interface QuietSource {
  getState(): boolean
  subscribe(listener: () => void): () => void
}

export interface TickerDeps {
  timer: Pick<TimerStore, 'getState' | 'subscribe' | 'complete' | 'finishBreak'>
  gestures: Pick<GestureStore, 'trigger'>
  notify: (title: string, body: string) => void
  now: () => number
  setInterval: (fn: () => void, ms: number) => number
  clearInterval: (id: number) => void
  setTimeout: (fn: () => void, ms: number) => number
  clearTimeout: (id: number) => void
  /** While quiet, the ticker samples only at the instants where it has something to do. */
  quiet?: QuietSource
  /**
   * Told when the wall clock may have moved under the page's timers (it was set, or the computer slept):
   * a quiet ticker's next sample was planned on the old clock, so it samples at once and plans again.
   */
  onClockMoved?: (cb: () => void) => () => void
}

export interface SessionTicker {
  remainingMs(): number
  /** Called whenever `remainingMs` changes. */
  subscribe(listener: (remainingMs: number) => void): () => void
  stop(): void
}

const isActive = (r: TimerRecord) => r.status === 'running' || r.status === 'break'

export function startSessionTicker(deps: TickerDeps): SessionTicker {
  const { timer } = deps
  const listeners = new Set<(remainingMs: number) => void>()
  let remaining = 0
  let stopped = false
  let notifying = false
  let intervalId: number | null = null
  let timeoutId: number | null = null
  let sampledEndsAt = 0
  // startedAt of the session each once-per-session action last fired for.
  let halfFor = 0
  let finalFor = 0
  let longFocusFor = 0

  const setRemaining = (ms: number) => {
    if (ms === remaining) return
    remaining = ms
    for (const l of [...listeners]) l(ms)
  }

  const stopSampling = () => {
    if (intervalId !== null) deps.clearInterval(intervalId)
    if (timeoutId !== null) deps.clearTimeout(timeoutId)
    intervalId = null
    timeoutId = null
  }

  // The next instant a sample has something to do: a milestone, the long-focus notice or the end.
  const nextDue = (r: TimerRecord): number => {
    const total = r.durationMinutes * MINUTE_MS
    const due = [r.endsAt]
    if (r.status === 'running') {
      if (halfFor !== r.startedAt) due.push(r.endsAt - total / 2)
      if (finalFor !== r.startedAt && total > 2 * MINUTE_MS) due.push(r.endsAt - MINUTE_MS)
      if (longFocusFor !== r.startedAt && r.durationMinutes > 90) due.push(r.endsAt - (total - LONG_FOCUS_MS))
    }
    const now = deps.now()
    return Math.min(...due.filter((at) => at > now))
  }
  const sampleWhenDue = () => {
    timeoutId = null
    sample()
    const r = timer.getState()
    if (stopped || !isActive(r) || intervalId !== null) return
    const at = nextDue(r)
    if (Number.isFinite(at)) timeoutId = deps.setTimeout(sampleWhenDue, at - deps.now())
  }

  const checkLongFocus = () => {
    const r = timer.getState()
    if (r.status !== 'running' || r.durationMinutes <= 90) return
    if (r.durationMinutes * MINUTE_MS - remaining < LONG_FOCUS_MS) return
    if (longFocusFor === r.startedAt) return
    longFocusFor = r.startedAt
    deps.notify(longFocusTitle, longFocusBody)
  }

  const checkMilestones = () => {
    const r = timer.getState()
    if (r.status !== 'running') return
    const total = r.durationMinutes * MINUTE_MS
    if (total - remaining >= total / 2 && halfFor !== r.startedAt) {
      halfFor = r.startedAt
      deps.gestures.trigger('milestoneHalf')
    }
    if (remaining <= MINUTE_MS && remaining > 0 && total > 2 * MINUTE_MS && finalFor !== r.startedAt) {
      finalFor = r.startedAt
      deps.gestures.trigger('finalMinute')
    }
  }

  const sample = () => {
    const r = timer.getState()
    if (stopped || !isActive(r)) return
    setRemaining(Math.max(0, r.endsAt - deps.now()))
    if (remaining === 0) {
      // Ending inside another change's notification would let later subscribers see the two
      // changes out of order, so the end then waits for a fresh sample right after it.
      if (notifying) queueMicrotask(sample)
      else if (r.status === 'running') timer.complete()
      else timer.finishBreak()
      return
    }
    checkLongFocus()
    checkMilestones()
  }

  const isQuiet = () => deps.quiet?.getState() === true
  const follow = (r: TimerRecord) => {
    if (isActive(r)) {
      const sampling = isQuiet() ? timeoutId !== null : intervalId !== null
      if (sampling && r.endsAt === sampledEndsAt) return
      // A new or moved end restarts the 250 ms rhythm from this moment.
      stopSampling()
      sampledEndsAt = r.endsAt
      if (isQuiet()) {
        sampleWhenDue()
        return
      }
      intervalId = deps.setInterval(sample, SAMPLE_INTERVAL_MS)
      sample()
      return
    }
    stopSampling()
    setRemaining(r.status === 'paused' ? r.pausedRemainingMs : 0)
  }

  const unsubscribe = timer.subscribe((next) => {
    notifying = true
    try {
      follow(next)
    } finally {
      notifying = false
    }
  })
  follow(timer.getState())
  // Going quiet or waking up changes how it samples; waking samples at once, so the page shows the time.
  const resample = () => {
    if (stopped) return
    stopSampling()
    follow(timer.getState())
  }
  const offQuiet = deps.quiet?.subscribe(resample)
  const offClock = deps.onClockMoved?.(resample)

  return {
    remainingMs: () => remaining,
    subscribe(listener) {
      listeners.add(listener)
      return () => listeners.delete(listener)
    },
    stop() {
      stopped = true
      unsubscribe()
      offQuiet?.()
      offClock?.()
      stopSampling()
      listeners.clear()
    },
  }
}
