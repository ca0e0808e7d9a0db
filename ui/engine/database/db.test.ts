import { mkdtempSync, rmSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { settingKeys } from '../settings'
import { getStats } from './getStats'
import { createDb, getRecentSessions, type Db, type SessionRecord } from './db'
import { createOpener } from './openDatabase'
import type { SqlService } from '../host/sqlService'
import { createRealSqlite, type RealSqlite } from './testing/realSqlite'

const NOW = Date.UTC(2026, 11, 14, 15, 45, 18, 123)

let sql: RealSqlite
let db: Db
let open: ReturnType<typeof createOpener>
let clock: number
let broadcasts: { key: string; storedThen: unknown }[]

const stored = (key: string) =>
  (sql.raw.prepare('SELECT value FROM settings WHERE key = ?').get(key) as { value: string } | undefined)
    ?.value ?? null

beforeEach(() => {
  sql = createRealSqlite()
  open = createOpener(sql)
  clock = NOW
  broadcasts = []
  db = createDb({
    open,
    now: () => clock,
    // What the table holds at the moment of the announcement is what a listener would read.
    broadcast: async (key) => {
      broadcasts.push({ key, storedThen: stored(key) })
    },
  })
})
afterEach(() => {
  vi.useRealTimers()
  sql.raw.close()
})

const session = (over: Partial<SessionRecord> = {}): SessionRecord => ({
  task: 'Write',
  durationMinutes: 25,
  focusedMs: 1_500_000,
  startedAt: 1_000,
  endedAt: 1_500_000 + 1_000,
  completed: true,
  ...over,
})

describe('opening', () => {
  it('creates the three tables in a fresh file; nothing is listed and no setting is set', async () => {
    const dir = mkdtempSync(join(tmpdir(), 'ombrel-db-'))
    try {
      const fileSql = createRealSqlite(join(dir, 'ombrel.db'))
      const fileDb = createDb({ open: createOpener(fileSql), now: () => NOW, broadcast: async () => {} })
      expect(await fileDb.listTasks()).toEqual([])
      for (const key of settingKeys) expect(await fileDb.getSetting(key), key).toBeNull()
      const tables = fileSql.raw
        .prepare(
          "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY rowid",
        )
        .all()
      expect(tables).toEqual([{ name: 'tasks' }, { name: 'sessions' }, { name: 'settings' }])
      fileSql.raw.close()
    } finally {
      rmSync(dir, { recursive: true, force: true })
    }
  })

  it('loads once per window, also for calls made while opening is under way', async () => {
    const first = open()
    const during = open()
    await Promise.all([db.listTasks(), db.getSetting('hardBlock'), first, during])
    expect(await open()).toBe(await first)
    expect(sql.loads).toBe(1)
  })

  it.each([
    ['the file cannot be loaded', { load: () => Promise.reject('disk I/O error') }],
    ['the table batch fails', { execute: () => Promise.reject('database is locked') }],
  ])('when %s, reads fail with it and opening is tried again half a second later', async (_, broken) => {
    vi.useFakeTimers()
    const error = 'load' in broken ? 'disk I/O error' : 'database is locked'
    let loads = 0
    const failing: SqlService = {
      load: async (name) => {
        loads += 1
        return 'load' in broken ? broken.load() : name
      },
      execute: () =>
        'execute' in broken ? broken.execute() : Promise.resolve({ rowsAffected: 0, lastInsertId: 0 }),
      select: () => Promise.resolve([]),
    }
    const failingOpen = createOpener(failing)
    const failingDb = createDb({ open: failingOpen, now: () => NOW, broadcast: async () => {} })
    const reads = [failingDb.listTasks(), getRecentSessions(failingOpen, 20, NOW)]
    for (const read of reads) await expect(read).rejects.toBe(error)
    await vi.advanceTimersByTimeAsync(499)
    expect(loads).toBe(1)
    await vi.advanceTimersByTimeAsync(1)
    expect(loads).toBe(2)
  })
})

describe('tasks', () => {
  it('createTask without an estimate stores NULL and returns nulls, with the new id and now', async () => {
    const task = await db.createTask('Write report')
    expect(task).toEqual({
      id: 1,
      title: 'Write report',
      completed: false,
      estimatedMinutes: null,
      note: null,
      createdAt: NOW,
    })
    expect(sql.raw.prepare('SELECT * FROM tasks').all()).toEqual([
      { id: 1, title: 'Write report', completed: 0, estimated_minutes: null, note: null, created_at: NOW },
    ])
    const second = await db.createTask('Plan', 45)
    expect([second.id, second.estimatedMinutes]).toEqual([2, 45])
  })

  it('createTask answers id 0 when the service reports no inserted id', async () => {
    const noId: SqlService = {
      load: async (name) => name,
      execute: async () => ({ rowsAffected: 1, lastInsertId: null }),
      select: async () => [],
    }
    const task = await createDb({
      open: createOpener(noId),
      now: () => NOW,
      broadcast: async () => {},
    }).createTask('x')
    expect(task.id).toBe(0)
  })

  it('lists open tasks before ticked-off ones, each group newest first', async () => {
    const fixture: [string, number, boolean][] = [
      ['old open', 100, false],
      ['old done', 200, true],
      ['new open', 300, false],
      ['new done', 400, true],
      ['middle open', 250, false],
    ]
    for (const [title, at, done] of fixture) {
      clock = at
      const { id } = await db.createTask(title)
      if (done) await db.toggleTask(id, true)
    }
    const listed = await db.listTasks()
    expect(listed.map((t) => [t.title, t.completed])).toEqual([
      ['new open', false],
      ['middle open', false],
      ['old open', false],
      ['new done', true],
      ['old done', true],
    ])
  })

  it('toggleTask and deleteTask act on the one row with that id', async () => {
    const a = await db.createTask('a')
    const b = await db.createTask('b')
    await db.toggleTask(b.id, true)
    await db.toggleTask(b.id, false)
    await db.toggleTask(a.id, true)
    await db.deleteTask(b.id)
    expect(sql.raw.prepare('SELECT id, completed FROM tasks').all()).toEqual([{ id: a.id, completed: 1 }])
  })
})

describe('settings', () => {
  it('an upsert replaces the value in one row, null deletes it, and every write is announced after it landed', async () => {
    const steps: [string | null, string | null][] = [
      // value written, value in the table afterwards
      ['0.8', '0.8'],
      ['0.37', '0.37'],
      ['0.37', '0.37'], // unchanged: still announced
      [null, null],
      [null, null], // deleting what is not there: still announced
      ['1', '1'],
    ]
    for (const [value, expected] of steps) {
      await db.setSetting('soundVolume', value)
      expect(await db.getSetting('soundVolume')).toBe(expected)
      expect(sql.raw.prepare("SELECT count(*) AS n FROM settings WHERE key = 'soundVolume'").get()).toEqual({
        n: expected === null ? 0 : 1,
      })
    }
    expect(broadcasts).toEqual(steps.map(([, expected]) => ({ key: 'soundVolume', storedThen: expected })))
  })

  it('a failed announcement does not fail the write', async () => {
    const quiet = createDb({ open, now: () => NOW, broadcast: () => Promise.reject('no host') })
    await expect(quiet.setSetting('hardBlock', '1')).resolves.toBeUndefined()
    expect(stored('hardBlock')).toBe('1')
  })

  it('a failed write rejects and announces nothing', async () => {
    await open()
    sql.raw.exec('DROP TABLE settings')
    await expect(db.setSetting('hardBlock', '1')).rejects.toThrow('no such table: settings')
    expect(broadcasts).toEqual([])
  })
})

describe('sessions', () => {
  it('getRecentSessions returns exactly the limit, most recently ended first, as stored rows', async () => {
    // Inserted out of order, so the order must come from ended_at.
    const ends = [5, 1, 9, 3, 7, 2, 8, 6, 4, 10, 12, 11, 15, 13, 14, 20, 16, 19, 17, 18, 25, 21, 24, 22, 23]
    for (const end of ends)
      await db.recordSession(session({ task: `s${end}`, endedAt: end * 1000, completed: end % 2 === 0 }))
    const recent = await getRecentSessions(open, 20, NOW)
    expect(recent.map((r) => r.ended_at)).toEqual(Array.from({ length: 20 }, (_, i) => (25 - i) * 1000))
    expect(recent[0]).toEqual({
      task: 's25',
      duration_minutes: 25,
      focused_ms: 1_500_000,
      started_at: 1_000,
      ended_at: 25_000,
      completed: 0,
    })
    expect(Object.keys(recent[0]!)).toEqual([
      'task',
      'duration_minutes',
      'focused_ms',
      'started_at',
      'ended_at',
      'completed',
    ])
    expect((await getRecentSessions(open, 3, NOW)).map((r) => r.task)).toEqual(['s25', 's24', 's23'])
  })
})

describe('session rows another program spoiled', () => {
  const good = ['Write', 25, 1_500_000, NOW - 1_500_000, NOW, 1]
  // what is wrong, the row's six columns (task, duration, focused, started, ended, completed), whether
  // the statistics (which read only the focused time and the end) still count it
  const rows: [string, unknown[], boolean][] = [
    ['text as the focused time', ['Write', 25, 'abc', NOW - 1, NOW, 1], false],
    ['text as the end', ['Write', 25, 1000, NOW - 1, 'yesterday', 1], false],
    ['a focused time of 1e308', ['Write', 25, 1e308, NOW - 1, NOW, 1], false],
    ['a negative focused time', ['Write', 25, -5, NOW - 1, NOW, 1], false],
    ['an end past the last date', ['Write', 25, 1000, NOW - 1, 9e15, 1], false],
    ['an end 317 years ahead', ['Write', 25, 1000, NOW - 1, NOW + 317 * 365.25 * 86_400_000, 1], false],
    ['text as the start', ['Write', 25, 1000, 'then', NOW, 1], true],
    ['text as the duration', ['Write', 'long', 1000, NOW - 1, NOW, 1], true],
    ['a completed flag of 7', ['Write', 25, 1000, NOW - 1, NOW, 7], true],
  ]
  it.each(rows)('a row with %s is left out of the recent sessions', async (_case, row, counted) => {
    await db.listTasks() // creates the tables
    const insert = sql.raw.prepare(
      'INSERT INTO sessions (task, duration_minutes, focused_ms, started_at, ended_at, completed) VALUES (?, ?, ?, ?, ?, ?)',
    )
    insert.run(...good)
    insert.run(...row)
    // The columns' affinity may have kept the spoiled value as it was given.
    expect((sql.raw.prepare('SELECT COUNT(*) AS n FROM sessions').get() as { n: number }).n).toBe(2)

    const recent = await getRecentSessions(open, 20, NOW)
    expect(recent.map((r) => [r.task, r.focused_ms])).toEqual([['Write', 1_500_000]])
    const stats = await getStats({ open, getSetting: db.getSetting, now: () => NOW })
    expect([stats.todayMs, stats.sessionsToday]).toEqual(counted ? [1_501_000, 2] : [1_500_000, 1])
  })
})

describe('exportAll', () => {
  it('on an empty database: the moment in UTC with milliseconds and three empty lists, in that order', async () => {
    const doc = await db.exportAll()
    expect(doc).toEqual({ exportedAt: '2026-12-14T15:45:18.123Z', tasks: [], sessions: [], settings: [] })
    expect(Object.keys(doc)).toEqual(['exportedAt', 'tasks', 'sessions', 'settings'])
  })

  it('keeps column names and 0/1 flags, tasks oldest first and sessions earliest start first', async () => {
    clock = 300
    await db.createTask('later', 30)
    clock = 100
    const earlier = await db.createTask('earlier')
    await db.toggleTask(earlier.id, true)
    await db.recordSession(session({ task: 'second', startedAt: 2_000, endedAt: 3_000, completed: false }))
    await db.recordSession(session({ task: 'first', startedAt: 1_000, endedAt: 9_000 }))
    await db.setSetting('activeSession', '{"status":"running"}')
    const doc = await db.exportAll()
    expect(doc.tasks).toEqual([
      { id: 2, title: 'earlier', completed: 1, estimated_minutes: null, note: null, created_at: 100 },
      { id: 1, title: 'later', completed: 0, estimated_minutes: 30, note: null, created_at: 300 },
    ])
    expect(Object.keys(doc.tasks[0]!)).toEqual([
      'id',
      'title',
      'completed',
      'estimated_minutes',
      'note',
      'created_at',
    ])
    expect(doc.sessions.map((s) => [s.task, s.completed])).toEqual([
      ['first', 1],
      ['second', 0],
    ])
    expect(Object.keys(doc.sessions[0]!)).toEqual([
      'id',
      'task',
      'duration_minutes',
      'focused_ms',
      'started_at',
      'ended_at',
      'completed',
    ])
    expect(doc.settings).toEqual([{ key: 'activeSession', value: '{"status":"running"}' }])
  })
})
