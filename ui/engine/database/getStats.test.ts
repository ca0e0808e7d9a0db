// Day arithmetic runs in a real time zone with daylight saving time.
const previousTz = process.env.TZ
process.env.TZ = 'Europe/Berlin'

import { afterAll, describe, expect, it } from 'vitest'
import { createDb } from './db'
import { createOpener } from './openDatabase'
import { createRealSqlite } from './testing/realSqlite'
import { computeStats, dayKey, getStats, type FocusStats } from './getStats'

afterAll(() => {
  if (previousTz === undefined) delete process.env.TZ
  else process.env.TZ = previousTz
})

const MIN = 60_000
/** A local wall-clock time; the day may run below 1 or past the month's end. */
const local = (month: number, day: number, h = 12, m = 0, s = 0, ms = 0) =>
  new Date(2026, month - 1, day, h, m, s, ms).getTime()

// Wednesday 19 August 2026, 14:30; no clock change within the 91 days before it.
const NOW = local(8, 19, 14, 30)
const daysBack = (n: number, h = 12, m = 0, s = 0, ms = 0) => local(8, 19 - n, h, m, s, ms)

const zero: FocusStats = {
  todayMs: 0,
  sessionsToday: 0,
  weekMs: 0,
  lastWeekMs: 0,
  currentStreak: 0,
  longestStreak: 0,
  dailyGoalMinutes: 120,
}

interface Case {
  name: string
  now?: number
  sessions: [endedAt: number, focusedMs: number][]
  goal?: string | null
  expected: Partial<FocusStats>
}

const cases: Case[] = [
  { name: 'no sessions', sessions: [], expected: {} },
  {
    name: 'yesterday and the day before, none today',
    sessions: [
      [daysBack(1), 25 * MIN],
      [daysBack(2), 25 * MIN],
    ],
    expected: { currentStreak: 2, longestStreak: 2, weekMs: 50 * MIN },
  },
  {
    name: 'today and two days ago, not yesterday',
    sessions: [
      [daysBack(0, 9), 10 * MIN],
      [daysBack(2), 20 * MIN],
    ],
    expected: { todayMs: 10 * MIN, sessionsToday: 1, weekMs: 30 * MIN, currentStreak: 1, longestStreak: 1 },
  },
  {
    name: 'an older run within the 91 days, nothing today or yesterday',
    sessions: [2, 10, 11, 12, 13].map((d) => [daysBack(d), MIN]),
    expected: { currentStreak: 0, longestStreak: 4, weekMs: 1 * MIN, lastWeekMs: 4 * MIN },
  },
  {
    name: 'a run reaching the 90th day back, one beyond it',
    sessions: [88, 89, 90, 91].map((d) => [daysBack(d), MIN]),
    expected: { longestStreak: 3 },
  },
  {
    name: 'every day of the window',
    sessions: Array.from({ length: 91 }, (_, d) => [daysBack(d), MIN] as [number, number]),
    expected: {
      currentStreak: 91,
      longestStreak: 91,
      todayMs: MIN,
      sessionsToday: 1,
      weekMs: 7 * MIN,
      lastWeekMs: 7 * MIN,
    },
  },
  {
    name: '23:59:59.999 yesterday and 00:00:00.000 today',
    sessions: [
      [daysBack(1, 23, 59, 59, 999), 10 * MIN],
      [daysBack(0, 0), 20 * MIN],
    ],
    expected: { todayMs: 20 * MIN, sessionsToday: 1, weekMs: 30 * MIN, currentStreak: 2, longestStreak: 2 },
  },
  {
    name: 'six days back counts this week, seven and thirteen last week, fourteen in neither',
    sessions: [
      [daysBack(6, 0), 1 * MIN],
      [daysBack(6, 23, 59), 2 * MIN],
      [daysBack(7, 0), 4 * MIN],
      [daysBack(7, 23, 59, 59, 999), 8 * MIN],
      [daysBack(13, 0), 16 * MIN],
      [daysBack(14, 23, 59, 59, 999), 32 * MIN],
    ],
    expected: { weekMs: 3 * MIN, lastWeekMs: 28 * MIN, longestStreak: 2 },
  },
  {
    name: 'a zero-length unfinished session today',
    sessions: [
      [daysBack(0, 8), 0],
      [daysBack(1), 0],
    ],
    expected: { sessionsToday: 1, todayMs: 0, currentStreak: 2, longestStreak: 2 },
  },
  {
    name: 'a session that ended after now (the clock was set back)',
    sessions: [[daysBack(-1, 9), 5 * MIN]],
    expected: { todayMs: 5 * MIN, sessionsToday: 1, weekMs: 5 * MIN },
  },
  // Clocks go forward on Sunday 29 March: stepping back from 1 April lands on 28 March 23:00,
  // so 29 March is never looked at and the week starts at 25 March 23:00.
  {
    name: 'spring: a gap on the 23-hour day does not break the streak',
    now: local(4, 1, 12),
    sessions: [
      [local(3, 31), MIN],
      [local(3, 30), MIN],
      [local(3, 28), MIN],
    ],
    expected: { currentStreak: 3, longestStreak: 3, weekMs: 3 * MIN },
  },
  {
    name: 'spring: a session on the 23-hour day does not extend it',
    now: local(4, 1, 12),
    sessions: [
      [local(3, 31), MIN],
      [local(3, 30), MIN],
      [local(3, 29), MIN],
      [local(3, 27), MIN],
    ],
    expected: { currentStreak: 2, longestStreak: 2, weekMs: 4 * MIN },
  },
  {
    name: 'spring: the week starts one hour early',
    now: local(4, 1, 12),
    sessions: [
      [local(3, 25, 23, 30), 1 * MIN],
      [local(3, 25, 22, 30), 2 * MIN],
    ],
    expected: { weekMs: 1 * MIN, lastWeekMs: 2 * MIN, longestStreak: 1 },
  },
  // Clocks go back on Sunday 25 October: stepping back from 28 October lands at 01:00 from the
  // 25th on, visiting every day once; the week starts at 22 October 01:00.
  {
    name: 'autumn: every day is visited once across the 25-hour day',
    now: local(10, 28, 12),
    sessions: [
      [local(10, 27), MIN],
      [local(10, 26), MIN],
      [local(10, 25, 0, 30), MIN],
      [local(10, 24), MIN],
    ],
    expected: { currentStreak: 4, longestStreak: 4, weekMs: 4 * MIN },
  },
  {
    name: 'autumn: the week starts one hour late',
    now: local(10, 28, 12),
    sessions: [
      [local(10, 22, 0, 30), 1 * MIN],
      [local(10, 22, 1, 30), 2 * MIN],
    ],
    expected: { weekMs: 2 * MIN, lastWeekMs: 1 * MIN, longestStreak: 1 },
  },
  { name: 'goal "90"', sessions: [], goal: '90', expected: { dailyGoalMinutes: 90 } },
  { name: 'goal "0"', sessions: [], goal: '0', expected: { dailyGoalMinutes: 120 } },
  { name: 'goal "-5"', sessions: [], goal: '-5', expected: { dailyGoalMinutes: 120 } },
  { name: 'goal "abc"', sessions: [], goal: 'abc', expected: { dailyGoalMinutes: 120 } },
]

describe('computeStats', () => {
  it('runs in a zone with daylight saving time', () => {
    expect([new Date(local(1, 15)).getTimezoneOffset(), new Date(local(7, 15)).getTimezoneOffset()]).toEqual([
      -60, -120,
    ])
  })

  it.each(cases)('$name', ({ now = NOW, sessions, goal = null, expected }) => {
    const rows = sessions.map(([ended_at, focused_ms]) => ({ ended_at, focused_ms }))
    const stats = computeStats(rows, now, goal)
    expect(stats).toEqual({ ...zero, ...expected })
    expect(Object.keys(stats)).toEqual(Object.keys(zero))
  })

  it('dayKey names the local date with the month counted from 0', () => {
    expect([dayKey(local(1, 5, 0)), dayKey(local(12, 31, 23, 59, 59, 999)), dayKey(local(3, 29, 3))]).toEqual(
      ['2026-0-5', '2026-11-31', '2026-2-29'],
    )
  })
})

describe('getStats', () => {
  it('reads the sessions of the last 90 days and the goal from the database', async () => {
    const sql = createRealSqlite()
    const open = createOpener(sql)
    const db = createDb({ open, now: () => NOW, broadcast: async () => {} })
    const record = (endedAt: number, focusedMs: number, completed: boolean) =>
      db.recordSession({
        task: 't',
        durationMinutes: 25,
        focusedMs,
        startedAt: endedAt - focusedMs,
        endedAt,
        completed,
      })
    await record(daysBack(0, 9), 25 * MIN, true)
    await record(daysBack(0, 11), 3 * MIN, false)
    await record(daysBack(1), 25 * MIN, true)
    await record(daysBack(8), 45 * MIN, true)
    await record(daysBack(400), 60 * MIN, true)
    // Stored by no clock of this world; a clock set back leaves rows ending at most a day ahead.
    await record(NOW + 317 * 365.25 * 86_400_000, 25 * MIN, true)
    await db.setSetting('dailyGoalMinutes', '180')

    const queries: unknown[][] = []
    const select = sql.select
    sql.select = (name, query, values) => {
      queries.push([query, values])
      return select(name, query, values)
    }

    expect(await getStats({ open, getSetting: db.getSetting, now: () => NOW })).toEqual({
      todayMs: 28 * MIN,
      sessionsToday: 2,
      weekMs: 53 * MIN,
      lastWeekMs: 45 * MIN,
      currentStreak: 2,
      longestStreak: 2,
      dailyGoalMinutes: 180,
    })
    // One query on sessions, bounded by the window start (today's midnight − 90 × 86,400,000 ms) and a day
    // after now.
    const sessionQueries = queries.filter(([query]) => String(query).includes('FROM sessions'))
    expect(sessionQueries).toEqual([
      [
        expect.stringContaining('ended_at BETWEEN $1 AND $2'),
        [daysBack(0, 0) - 90 * 86_400_000, NOW + 86_400_000],
      ],
    ])
    sql.raw.close()
  })
})
