// A computer for lifecycle tests: one real SQLite database and one wall clock that outlive any
// number of program runs. Each `launch` is a fresh main window (its own timer, stores and
// listeners) started the way the real one starts, with the sound engine, the host events and
// notifications recorded.

import type { TrayCommand } from '../../host/trayClient'
import type { PushPayload } from '../../host/workspaceClient'
import { createDb, getRecentSessions, type RecentSession } from '../../database/db'
import { createOpener } from '../../database/openDatabase'
import type { SqlService } from '../../host/sqlService'
import { createRealSqlite } from '../../database/testing/realSqlite'
import { HostError } from '../../transport'
import { settings } from '../../settings'
import { getStats } from '../../database/getStats'
import { createFakeClock } from '../../testing/fakeClock'
import { createTimerStore, type TimerRecord } from '../../timer/timerStore'
import { startMainWindow } from '../mainStart'
import { createSessionEffects, type ChimeKind } from '../sessionEffects'
import { createSessionPersistence } from '../sessionPersistence'
import { runWeeklyReview } from '../weeklyReview'

export type SoundCall = ['chime', ChimeKind] | ['ambient', string] | ['stop']

type Listener = (payload: unknown) => void

/** An instant of a day of March 2026 in local time (Monday the 9th unless told). */
export const at = (hour: number, minute: number, second = 0, day = 9) =>
  new Date(2026, 2, day, hour, minute, second).getTime()

/** Lets every write and read under way settle (the SQL stand-in answers within microtasks). */
export const settle = () => new Promise((resolve) => setTimeout(resolve, 0))

export function createComputer(startAt = at(10, 0)) {
  const sqlite = createRealSqlite()
  // While closed, the host cannot open the file (locked past its busy timeout, unreadable, read-only).
  let closed = false
  const sql: SqlService = {
    ...sqlite,
    load: async (db) => {
      if (closed) throw new HostError('unable to open database file', 'plugin:sql|load')
      return sqlite.load(db)
    },
  }
  const clock = createFakeClock(startAt)
  const storedSetting = (key: string) =>
    (sqlite.raw.prepare('SELECT value FROM settings WHERE key = ?').get(key) as { value: string } | undefined)
      ?.value ?? null

  /** `soundHeld`: the sound settings' read waits for it, as a slow database would make it. */
  const launch = async ({ soundHeld = Promise.resolve() }: { soundHeld?: Promise<void> } = {}) => {
    // A failed step waits here until the test lets it try again.
    const retries: (() => void)[] = []
    const wait = () => new Promise<void>((resolve) => retries.push(resolve))
    // Each time the session's writes start or stop waiting for a retry.
    const writesWaiting: boolean[] = []
    const open = createOpener(sql, { wait })
    const db = createDb({ open, now: clock.now, broadcast: async () => {} })
    const timer = createTimerStore(clock.now)
    const sounds: SoundCall[] = []
    const notified: [string, string][] = []
    const tray: string[] = []
    let expanded = 0
    // What the file held for "activeSession" each time the page told the host it may sleep.
    const sleepReadies: (string | null)[] = []
    const listeners = new Map<string, Listener[]>()
    const listen = (event: string) => (cb: Listener) => {
      listeners.set(event, [...(listeners.get(event) ?? []), cb])
      return () =>
        listeners.set(
          event,
          (listeners.get(event) ?? []).filter((l) => l !== cb),
        )
    }
    const changes: [TimerRecord, TimerRecord][] = []
    timer.subscribe((next, previous) => changes.push([next, previous]))

    // The sound settings as the store reads them; only the ambient matters to the lifecycle.
    let ambient = 'none'
    const soundSettings = {
      getState: () => ({ ambient }),
      load: async () => {
        await soundHeld
        ambient = settings.ambientSound.read(await db.getSetting(settings.ambientSound.key)) ?? ambient
      },
    }
    const expandSurface = () => {
      expanded += 1
    }
    const notify = (title: string, body: string) => {
      notified.push([title, body])
    }

    const persistence = createSessionPersistence({
      timer,
      db,
      recentSessions: (limit) => getRecentSessions(open, limit, clock.now()),
      now: clock.now,
      elapsed: clock.elapsed,
      onPowerSuspend: listen('power:suspend'),
      onPowerResume: listen('power:resume'),
      readyForSleep: () => sleepReadies.push(storedSetting(settings.activeSession.key)),
      expandSurface,
      wait,
      onWritesWaiting: (waiting) => writesWaiting.push(waiting),
    })
    const effects = createSessionEffects({
      timer,
      sound: {
        playAmbient: (value) => sounds.push(['ambient', value]),
        stopAmbient: () => sounds.push(['stop']),
        playChime: (kind) => sounds.push(['chime', kind]),
      },
      ambient: () => soundSettings.getState().ambient,
      notify,
      trayStatus: (status) => tray.push(status),
      onTrayCommand: listen('tray:command') as (cb: (c: TrayCommand) => void) => () => void,
      expandSurface,
    })
    const stop = startMainWindow({
      persistence,
      effects,
      tasks: { load: async () => {} },
      sound: soundSettings,
      weeklyReview: () =>
        runWeeklyReview({
          now: clock.now,
          getSetting: db.getSetting,
          setSetting: db.setSetting,
          getStats: () => getStats({ open, getSetting: db.getSetting, now: clock.now }),
          notify,
        }),
      onPush: listen('push:show') as (cb: (p: PushPayload) => void) => () => void,
      onStateChanged: listen('state:changed') as (cb: (key: string) => void) => () => void,
    })
    await settle()

    return {
      timer,
      db,
      sounds,
      notified,
      tray,
      changes,
      stop,
      expanded: () => expanded,
      sleepReadies,
      writesWaiting,
      /** Delivers a host event to this window's listeners. */
      emit(event: string, payload: unknown = null) {
        for (const l of listeners.get(event) ?? []) l(payload)
      },
      /** Ends the waits of failed steps (opening, reading, writing), so each is tried again. */
      retryFailed() {
        for (const resolve of retries.splice(0)) resolve()
      },
      /** Forgets what was recorded so far, so a test looks only at what follows. */
      clearRecords() {
        sounds.length = 0
        notified.length = 0
        tray.length = 0
        changes.length = 0
      },
    }
  }

  return {
    clock,
    launch,
    sessions: () =>
      sqlite.raw
        .prepare(
          'SELECT task, duration_minutes, focused_ms, started_at, ended_at, completed FROM sessions ORDER BY id',
        )
        .all() as RecentSession[],
    setting: storedSetting,
    /** Whether the host can open the file for the windows launched or retrying from now on. */
    setClosed(value: boolean) {
      closed = value
    },
    /** Runs SQL behind the program's back: rows an older build left, or a trigger that makes a write fail. */
    exec(text: string) {
      sqlite.raw.exec(text)
    },
    /** Writes a setting behind the program's back, as a previous version or another hand might. */
    store(key: string, value: string) {
      sqlite.raw.exec('CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, value TEXT NOT NULL)')
      sqlite.raw.prepare('INSERT OR REPLACE INTO settings (key, value) VALUES (?, ?)').run(key, value)
    },
  }
}

export type Computer = ReturnType<typeof createComputer>
export type MainWindow = Awaited<ReturnType<Computer['launch']>>
