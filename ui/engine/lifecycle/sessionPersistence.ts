// Restores the session that was active when the program last ended, then keeps "activeSession"
// equal to the timer, records every finished focus session, remembers the last chosen duration,
// and pauses a running session when the computer goes to sleep.

import type { Db, RecentSession, SessionRecord } from '../database/db'
import { retryDelayMs, waitMs } from '../database/retryDelay'
import { settings } from '../settings'
import type { TimerRecord, TimerStore } from '../timer/timerStore'
import { activeSessionText, parseActiveSession, type ActiveSession } from './activeSession'
import { isRecordedAlready } from './recordedAlready'
import { createSessionStateWriter } from './sessionStateWriter'
import { MINUTE_MS } from '../time'
import { createFocusedTime, rowStart } from './focusedTime'

// A session ended with less than this left counts as completed.
const COMPLETE_WITHIN_MS = 1_000
// A session that ran out while the program was down ended before anything recorded since.
const RECENT_ROWS_CHECKED = 20

type Unsubscribe = () => void

export interface PersistenceDeps {
  timer: Pick<TimerStore, 'getState' | 'subscribe' | 'merge' | 'pause'>
  db: Pick<Db, 'getSetting' | 'setSetting' | 'recordSessionClearing'>
  recentSessions: (limit: number) => Promise<RecentSession[]>
  now: () => number
  /** A clock that only moves forward (the page's `performance.now()`): what really passed. */
  elapsed: () => number
  onPowerSuspend: (cb: () => void) => Unsubscribe
  onPowerResume: (cb: () => void) => Unsubscribe
  /** Called after each "power:suspend" once what it changed is stored (or failed to be). */
  readyForSleep: () => void
  /** Brings the notch's card into view. */
  expandSurface: () => void
  /** Waits before a failed read or write of the session is tried again; a real delay unless told. */
  wait?: (ms: number) => Promise<void>
  /** Told when a write of the session starts waiting to be tried again, and when they land again. */
  onWritesWaiting?: (waiting: boolean) => void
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
  // Recovery's own change of the timer is what the file holds already: it is not written back.
  let restoring = false
  // The latest "lastDurationMinutes" write; the host runs them in order.
  let lastWrite: Promise<void> = Promise.resolve()
  const wait = deps.wait ?? waitMs
  const focusedTime = createFocusedTime(deps.elapsed)

  // Not the session itself, only the composer's next suggestion: a failed write is lost.
  const write = (key: string, value: string | null) => {
    lastWrite = db.setSetting(key, value).catch(() => {})
  }
  const recorder = createSessionStateWriter({
    commit: (s) => db.recordSessionClearing(s, settings.activeSession.key),
    setActive: (value) => db.setSetting(settings.activeSession.key, value),
    wait,
    onWaiting: deps.onWritesWaiting,
  })
  const restore = (fields: Parameters<typeof timer.merge>[0]) => {
    restoring = true
    try {
      timer.merge(fields)
    } finally {
      restoring = false
    }
  }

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
      startedAt: rowStart(s.startedAt, s.endsAt, total),
      endedAt: s.endsAt,
      completed: true,
    }
    const recent = await deps.recentSessions(RECENT_ROWS_CHECKED).catch((): RecentSession[] => [])
    if (recent.some((row) => isRecordedAlready(row, record))) recorder.writeActive(null)
    else recorder.record(record, { first: true })
  }

  const readStored = () =>
    Promise.all([db.getSetting(settings.lastDurationMinutes.key), db.getSetting(settings.activeSession.key)])

  /** Reads until the database answers: a start that found it closed recovers once it opens. */
  const readStoredUntilDone = async () => {
    for (let failures = 1; ; failures += 1) {
      await wait(retryDelayMs(failures))
      try {
        return await readStored()
      } catch {
        // Still closed; the storage notice says so.
      }
    }
  }

  /**
   * `late`: the database was closed at start and the user may have moved on meanwhile. A session
   * of theirs is kept; the stored one is then recorded as ended now, as "Complete session" would.
   */
  const recover = async ([lastText, sessionText]: (string | null)[], late: boolean) => {
    const timerFree = !late || timer.getState().status === 'idle'
    const last = settings.lastDurationMinutes.read(lastText ?? null)
    if (last !== null && timerFree) timer.merge({ lastDurationMinutes: last })

    const text = settings.activeSession.read(sessionText ?? null)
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
    const runOut = s.status === 'running' && s.endsAt <= at
    if (!timerFree) {
      if (runOut) await recordRunOut(s)
      else if (s.status !== 'break') recordFinished(s, { first: true })
      return
    }
    if (s.status === 'paused' || s.endsAt > at) {
      restore({ ...session, status: s.status, pausedRemainingMs: s.pausedRemainingMs })
    } else if (runOut) {
      await recordRunOut(s)
      restore({ ...session, status: 'completed' })
    }
    // A break that ended while the program was down is over: nothing to restore.
  }

  const storeCurrent = () => {
    const current = timer.getState()
    recorder.writeActive(isActive(current.status) ? activeSessionText(current) : null)
  }

  const persist = (next: TimerRecord, previous: TimerRecord) => {
    if (!restoring && next.status !== previous.status) {
      if (next.status === 'completed' && (previous.status === 'running' || previous.status === 'paused')) {
        recordFinished(previous)
      } else if (next.status === 'running' && previous.status === 'idle') {
        write(settings.lastDurationMinutes.key, settings.lastDurationMinutes.write(next.durationMinutes))
      }
    }
    // After the row: it is the previous run's time that it records.
    focusedTime.follow(next, now())
    if (restoring) return
    recorder.writeActive(isActive(next.status) ? activeSessionText(next) : null)
  }

  type Finished = Pick<
    TimerRecord,
    'status' | 'task' | 'durationMinutes' | 'endsAt' | 'pausedRemainingMs' | 'startedAt'
  >
  const recordFinished = (previous: Finished, options?: { first: boolean }) => {
    const at = now()
    const remaining =
      previous.status === 'paused' ? previous.pausedRemainingMs : Math.max(0, previous.endsAt - at)
    const focused = focusedTime.focusedMs(previous, at)
    recorder.record(
      {
        task: previous.task,
        durationMinutes: previous.durationMinutes,
        focusedMs: focused,
        // A clock set back under the session must not make its row end before it starts.
        startedAt: rowStart(previous.startedAt, at, focused),
        endedAt: at,
        completed: remaining < COMPLETE_WITHIN_MS,
      },
      options,
    )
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
      const listen = () => {
        focusedTime.follow(timer.getState(), now())
        timer.subscribe(persist)
        deps.onPowerSuspend(onSuspend)
        deps.onPowerResume(onResume)
      }
      let stored: (string | null)[]
      try {
        stored = await readStored()
      } catch {
        // The database is closed: the present is kept from now on, but nothing is written before
        // the past has been read and recovered, which happens once the database opens.
        let recovered!: () => void
        recorder.holdUntil(new Promise<void>((resolve) => (recovered = resolve)))
        listen()
        await restoreAfter.catch(() => {})
        try {
          await recover(await readStoredUntilDone(), true)
        } finally {
          // Whatever was queued meanwhile, the file ends up holding the session now shown.
          storeCurrent()
          recovered()
        }
        return
      }
      try {
        await restoreAfter.catch(() => {})
        await recover(stored, false)
      } finally {
        // A start that cannot read its past still keeps the present.
        listen()
      }
    },
  }
}

export type SessionPersistence = ReturnType<typeof createSessionPersistence>
