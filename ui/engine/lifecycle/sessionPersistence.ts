// Restores the session that was active when the program last ended, then keeps "activeSession"
// equal to the timer, records every finished focus session, remembers the last chosen duration,
// and pauses a running session when the computer goes to sleep.

import type { Db, RecentSession, SessionRecord } from '../database/db'
import { waitMs } from '../database/retryDelay'
import { settings } from '../settings'
import type { TimerRecord, TimerStore } from '../timer/timerStore'
import { activeSessionText, parseActiveSession, type ActiveSession } from './activeSession'
import { isRecordedAlready } from './recordedAlready'
import { createSessionRecorder } from './sessionRecorder'
import { MINUTE_MS } from '../time'

// A session ended with less than this left counts as completed.
const COMPLETE_WITHIN_MS = 1_000
// A session that ran out while the program was down ended before anything recorded since.
const RECENT_ROWS_CHECKED = 20

type Unsubscribe = () => void

export interface PersistenceDeps {
  timer: Pick<TimerStore, 'getState' | 'subscribe' | 'merge' | 'pause'>
  db: Pick<Db, 'getState' | 'setState' | 'recordSessionClearing'>
  recentSessions: (limit: number) => Promise<RecentSession[]>
  now: () => number
  onPowerSuspend: (cb: () => void) => Unsubscribe
  onPowerResume: (cb: () => void) => Unsubscribe
  /** Called after each "power:suspend" once what it changed is stored (or failed to be). */
  readyForSleep: () => void
  /** Brings the notch's card into view. */
  expandSurface: () => void
  /** Waits before a failed recording is tried again; a real delay unless told. */
  wait?: (ms: number) => Promise<void>
}

export interface PersistenceStart {
  /** Recovery reads at once but changes the timer only once this has settled. */
  restoreAfter?: Promise<unknown>
}

const isActive = (status: TimerRecord['status']) =>
  status === 'running' || status === 'paused' || status === 'break'

export function createSessionPersistence(deps: PersistenceDeps) {
  const { timer, db, now } = deps
  let started = false
  let pausedBySleep = false
  // The latest settings write; the host runs them in order, so once it settles so have the others.
  let lastWrite: Promise<void> = Promise.resolve()

  // Settings writes that follow timer changes are not awaited; a failed one is lost.
  const write = (key: string, value: string | null) => {
    lastWrite = db.setState(key, value).catch(() => {})
  }
  const read = (key: string) => db.getState(key).catch(() => null)
  const recorder = createSessionRecorder({
    commit: (s) => db.recordSessionClearing(s, settings.activeSession.key),
    writeActive: (value) => write(settings.activeSession.key, value),
    wait: deps.wait ?? waitMs,
  })

  /**
   * The session ran out while the program was down. It is recorded once: the key goes in the same
   * commit as the row, and a row that an older build wrote without removing the key is found.
   */
  const recordRunOut = async (s: ActiveSession) => {
    const total = s.durationMinutes * MINUTE_MS
    const record: SessionRecord = {
      task: s.task,
      durationMinutes: s.durationMinutes,
      focusedMs: total,
      startedAt: s.startedAt !== 0 ? s.startedAt : s.endsAt - total,
      endedAt: s.endsAt,
      completed: true,
    }
    const recent = await deps.recentSessions(RECENT_ROWS_CHECKED).catch((): RecentSession[] => [])
    if (recent.some((row) => isRecordedAlready(row, record))) recorder.writeActive(null)
    else recorder.record(record)
  }

  const recover = async (restoreAfter: Promise<unknown>) => {
    const [lastText, sessionText] = await Promise.all([
      read(settings.lastDurationMinutes.key),
      read(settings.activeSession.key),
    ])
    await restoreAfter.catch(() => {})

    const last = settings.lastDurationMinutes.read(lastText)
    if (last !== null) timer.merge({ lastDurationMinutes: last })

    const text = settings.activeSession.read(sessionText)
    if (text === null) return
    const s = parseActiveSession(text)
    if (s === null) return

    const at = now()
    const session = {
      task: s.task,
      durationMinutes: s.durationMinutes,
      endsAt: s.endsAt,
      startedAt: s.startedAt,
      lastDurationMinutes: s.durationMinutes,
    }
    if (s.status === 'paused' || s.endsAt > at) {
      timer.merge({ ...session, status: s.status, pausedRemainingMs: s.pausedRemainingMs })
    } else if (s.status === 'running') {
      await recordRunOut(s)
      timer.merge({ ...session, status: 'completed' })
    }
    // A break that ended while the program was down is over: nothing to restore.
  }

  const persist = (next: TimerRecord, previous: TimerRecord) => {
    if (next.status !== previous.status) {
      if (next.status === 'completed' && (previous.status === 'running' || previous.status === 'paused')) {
        recordFinished(previous)
      } else if (next.status === 'running' && previous.status === 'idle') {
        write(settings.lastDurationMinutes.key, settings.lastDurationMinutes.write(next.durationMinutes))
      }
    }
    recorder.writeActive(isActive(next.status) ? activeSessionText(next) : null)
  }

  const recordFinished = (previous: TimerRecord) => {
    const at = now()
    const total = previous.durationMinutes * MINUTE_MS
    const remaining =
      previous.status === 'paused' ? previous.pausedRemainingMs : Math.max(0, previous.endsAt - at)
    const focused = Math.min(total, Math.max(0, total - remaining))
    recorder.record({
      task: previous.task,
      durationMinutes: previous.durationMinutes,
      focusedMs: focused,
      startedAt: previous.startedAt !== 0 ? previous.startedAt : at - focused,
      endedAt: at,
      completed: remaining < COMPLETE_WITHIN_MS,
    })
  }

  const onSuspend = () => {
    if (timer.getState().status === 'running') {
      timer.pause()
      pausedBySleep = true
    }
    // The host holds sleep off until the pause is on disk. A recording under way writes the session
    // after its commit, so that comes first.
    void recorder
      .settled()
      .then(() => lastWrite)
      .then(deps.readyForSleep)
  }

  const onResume = () => {
    if (!pausedBySleep) return
    pausedBySleep = false
    deps.expandSurface()
  }

  return {
    /** Runs once per page: recovery, then the subscriber and the sleep and wake listeners. */
    async start({ restoreAfter = Promise.resolve() }: PersistenceStart = {}): Promise<void> {
      if (started) return
      started = true
      try {
        await recover(restoreAfter)
      } finally {
        // A start that cannot read its past still keeps the present.
        timer.subscribe(persist)
        deps.onPowerSuspend(onSuspend)
        deps.onPowerResume(onResume)
      }
    },
  }
}

export type SessionPersistence = ReturnType<typeof createSessionPersistence>
