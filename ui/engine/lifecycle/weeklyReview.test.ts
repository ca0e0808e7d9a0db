import { describe, expect, it } from 'vitest'
import { createDb } from '../database/db'
import { createOpener } from '../database/openDatabase'
import { createRealSqlite } from '../database/testing/realSqlite'
import { getStats } from '../database/getStats'
import { formatFocusDuration, isoWeekKey, runWeeklyReview } from './weeklyReview'

describe('isoWeekKey', () => {
  // local date (month from 1), ISO week
  const cases: [number, number, number, string][] = [
    [2026, 12, 31, '2026-W53'],
    [2027, 1, 1, '2026-W53'],
    [2027, 1, 3, '2026-W53'],
    [2027, 1, 4, '2027-W1'],
    [2024, 12, 30, '2025-W1'],
    [2021, 1, 3, '2020-W53'],
    [2026, 3, 9, '2026-W11'],
    [2026, 3, 15, '2026-W11'],
    [2026, 3, 16, '2026-W12'],
  ]
  it.each(cases)('%d-%d-%d is %s', (year, month, day, week) => {
    // Late in the evening, where a UTC date would already be the next day east of Greenwich.
    expect(isoWeekKey(new Date(year, month - 1, day, 23, 30))).toBe(week)
    expect(isoWeekKey(new Date(year, month - 1, day, 0, 5))).toBe(week)
  })
})

describe('formatFocusDuration', () => {
  const cases: [number, string][] = [
    [90 * 60_000, '1h 30m'],
    [25 * 60_000, '25 minutes'],
    [2 * 3_600_000, '2h'],
    [20_000, '0 minutes'],
    [30_000, '1 minutes'],
    [29_999, '0 minutes'],
    [59 * 60_000 + 30_000, '1h'],
    [61 * 60_000, '1h 1m'],
  ]
  it.each(cases)('%d ms reads "%s"', (ms, text) => {
    expect(formatFocusDuration(ms)).toBe(text)
  })
})

describe('runWeeklyReview', () => {
  const MIN = 60_000

  /** A database whose sessions each focused `minutes`, ending at the given local instants. */
  function world(sessions: [Date, number][], start: Date) {
    const sqlite = createRealSqlite()
    const open = createOpener(sqlite)
    let now = start.getTime()
    const db = createDb({ open, now: () => now, broadcast: async () => {} })
    const notified: [string, string][] = []
    const review = () =>
      runWeeklyReview({
        now: () => now,
        getSetting: db.getSetting,
        setSetting: db.setSetting,
        getStats: () => getStats({ open, getSetting: db.getSetting, now: () => now }),
        notify: (title, body) => notified.push([title, body]),
      })
    const seed = async () => {
      for (const [end, minutes] of sessions) {
        await db.recordSession({
          task: 't',
          durationMinutes: minutes,
          focusedMs: minutes * MIN,
          startedAt: end.getTime() - minutes * MIN,
          endedAt: end.getTime(),
          completed: true,
        })
      }
    }
    return {
      db,
      notified,
      review,
      seed,
      moveTo: (d: Date) => {
        now = d.getTime()
      },
    }
  }

  // Monday 9 March 2026; its window of "last week" is 24 February to 2 March.
  const monday = new Date(2026, 2, 9, 9, 0)
  const inLastWeek = new Date(2026, 1, 26, 15, 0)

  it('on a Monday posts last week once, and again only in a new week', async () => {
    const w = world(
      [
        [inLastWeek, 60],
        [new Date(2026, 2, 2, 8, 0), 30],
      ],
      monday,
    )
    await w.seed()
    await w.review()
    expect(w.notified).toEqual([['Your week in focus', 'Last week you focused for 1h 30m.']])
    expect(await w.db.getSetting('lastWeeklyReview')).toBe('2026-W11')

    w.moveTo(new Date(2026, 2, 13, 18, 0))
    await w.review()
    expect(w.notified).toHaveLength(1)

    w.moveTo(new Date(2026, 2, 16, 9, 0))
    await w.review()
    expect(await w.db.getSetting('lastWeeklyReview')).toBe('2026-W12')
  })

  it('on a Sunday neither posts nor writes; the Monday after runs for its week', async () => {
    const w = world([[new Date(2026, 2, 4, 10, 0), 25]], new Date(2026, 2, 15, 20, 0))
    await w.seed()
    await w.review()
    expect([w.notified, await w.db.getSetting('lastWeeklyReview')]).toEqual([[], null])

    w.moveTo(new Date(2026, 2, 16, 8, 0))
    await w.review()
    expect(w.notified).toEqual([['Your week in focus', 'Last week you focused for 25 minutes.']])
    expect(await w.db.getSetting('lastWeeklyReview')).toBe('2026-W12')
  })

  it('with nothing last week it posts nothing but still marks the week', async () => {
    const w = world([[new Date(2026, 2, 9, 8, 0), 50]], monday)
    await w.seed()
    await w.review()
    expect([w.notified, await w.db.getSetting('lastWeeklyReview')]).toEqual([[], '2026-W11'])
  })

  it('when the statistics cannot be read it ends without marking the week', async () => {
    const written: string[] = []
    const run = runWeeklyReview({
      now: () => monday.getTime(),
      getSetting: async () => null,
      setSetting: async (key) => {
        written.push(key)
      },
      getStats: () => Promise.reject('database is locked'),
      notify: () => written.push('notify'),
    })
    await expect(run).rejects.toBe('database is locked')
    expect(written).toEqual([])
  })
})
