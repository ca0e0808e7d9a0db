import { act, StrictMode } from 'react'
import { createRoot } from 'react-dom/client'
import { afterEach, describe, expect, it } from 'vitest'
import type { RecentSession } from '../../engine/database/db'
import type { FocusStats } from '../../engine/database/getStats'
import { createTestEnvironment } from '../companion/testing/testEnvironment'
import type { StatisticsEnvironment } from './environment'
import { createStatisticsLoader, type StatisticsSource } from './statisticsLoader'
import { StatisticsWindow } from './StatisticsWindow'

Object.assign(globalThis, { IS_REACT_ACT_ENVIRONMENT: true })

let cleanup: (() => void) | undefined
afterEach(() => cleanup?.())

const MIN = 60_000
const NOW = new Date(2026, 7, 19, 14, 30).getTime()

function deferred<T>() {
  let resolve!: (value: T) => void
  let reject!: (reason: unknown) => void
  const promise = new Promise<T>((res, rej) => {
    resolve = res
    reject = rej
  })
  return { promise, resolve, reject }
}

/** A data layer whose answers the test gives, counting the questions. */
function fakeSource() {
  const stats = deferred<FocusStats>()
  const recent = deferred<RecentSession[]>()
  const calls = { getStats: 0, recentLimits: [] as number[] }
  const source: StatisticsSource = {
    getStats: () => {
      calls.getStats += 1
      return stats.promise
    },
    getRecentSessions: (limit) => {
      calls.recentLimits.push(limit)
      return recent.promise
    },
  }
  return { source, stats, recent, calls }
}

function show(source: StatisticsSource) {
  const env: StatisticsEnvironment = {
    loader: createStatisticsLoader(source),
    companion: createTestEnvironment({ start: NOW }).env,
    now: () => NOW,
    locale: 'en-US',
  }
  const container = document.createElement('div')
  document.body.append(container)
  let root = createRoot(container)
  const mount = () =>
    act(() =>
      root.render(
        <StrictMode>
          <StatisticsWindow env={env} />
        </StrictMode>,
      ),
    )
  const unmount = () => act(() => root.unmount())
  mount()
  cleanup = () => {
    unmount()
    container.remove()
  }
  const q = (selector: string) => container.querySelector(selector)
  const label = (selector: string) => q(selector)?.getAttribute('aria-label') ?? null
  const read = () => ({
    today: label('[data-today] svg'),
    goal: q('[data-goal]')?.textContent ?? null,
    lit: container.querySelectorAll('[data-lit="true"]').length,
    segments: container.querySelectorAll('[data-lit]').length,
    tiles: ['Sessions', 'This week', 'Streak', 'Best streak'].map((name) =>
      label(`[data-tile="${name}"] svg`),
    ),
    trend: q('[data-trend]')?.parentElement?.textContent ?? null,
    recentHeading: [...container.querySelectorAll('h2')].some((h) => h.textContent === 'Recent'),
    rows: [...container.querySelectorAll('li')].map((li) =>
      [...li.querySelectorAll('span')].map((span) => span.textContent),
    ),
  })
  const remount = () => {
    unmount()
    root = createRoot(container)
    mount()
  }
  return { container, read, remount }
}

const stats: FocusStats = {
  todayMs: 60 * MIN,
  sessionsToday: 3,
  weekMs: 270 * MIN,
  lastWeekMs: 180 * MIN,
  currentStreak: 5,
  longestStreak: 9,
  dailyGoalMinutes: 120,
}

const session = (task: string, focusedMin: number, endedAt: number): RecentSession => ({
  task,
  duration_minutes: 25,
  focused_ms: focusedMin * MIN,
  started_at: endedAt - focusedMin * MIN,
  ended_at: endedAt,
  completed: 1,
})

const recent = [
  session('Write the report', 25, NOW - 60 * MIN),
  session('Read', 90, NOW - 24 * 60 * MIN),
  session('Plan', 45, new Date(2026, 7, 11, 9).getTime()),
]

const placeholders = {
  today: '0m',
  goal: 'of 2h today',
  lit: 0,
  segments: 24,
  tiles: ['0', '0m', '0d', '0d'],
  trend: null,
  recentHeading: false,
  rows: [],
}
const statsShown = {
  today: '1h',
  goal: 'of 2h today',
  lit: 12,
  segments: 24,
  tiles: ['3', '4h 30m', '5d', '9d'],
  trend: '↑ 50%vs last week (3h)',
}
const recentShown = {
  recentHeading: true,
  rows: [
    ['Write the report', '25m', 'Today'],
    ['Read', '1h 30m', 'Yesterday'],
    ['Plan', '45m', 'Aug 11'],
  ],
}

describe('StatisticsWindow', () => {
  it.each(['stats first', 'recent first'])(
    'shows placeholders, then fills each part as its answer arrives (%s)',
    async (order) => {
      const fake = fakeSource()
      const { read } = show(fake.source)
      expect(read()).toEqual(placeholders)

      if (order === 'stats first') {
        await act(async () => fake.stats.resolve(stats))
        expect(read()).toEqual({ ...placeholders, ...statsShown })
      } else {
        await act(async () => fake.recent.resolve(recent))
        expect(read()).toEqual({ ...placeholders, ...recentShown })
      }
      await act(async () =>
        order === 'stats first' ? fake.recent.resolve(recent) : fake.stats.resolve(stats),
      )
      expect(read()).toEqual({ ...placeholders, ...statsShown, ...recentShown })
    },
  )

  // What an assistive technology reads: the visible figures and captions are hidden from it, and each
  // figure is one sentence; the goal bar's value is said in time.
  it.each<[string, Partial<FocusStats>, string[], string]>([
    [
      'the figures',
      {},
      ['1h of 2h today', '3 sessions today', '4h 30m this week', 'Streak: 5 days', 'Best streak: 9 days'],
      '1h of 2h',
    ],
    [
      'one of each',
      { sessionsToday: 1, currentStreak: 1, longestStreak: 1 },
      ['1h of 2h today', '1 session today', '4h 30m this week', 'Streak: 1 day', 'Best streak: 1 day'],
      '1h of 2h',
    ],
  ])('reads %s as sentences', async (_, change, sentences, meter) => {
    const fake = fakeSource()
    const { container } = show(fake.source)
    await act(async () => fake.stats.resolve({ ...stats, ...change }))
    const spoken = [...container.querySelectorAll('.visually-hidden')].map((s) => s.textContent)
    const hidden = [
      ...container.querySelectorAll('[data-today] svg, [data-tile] svg, [data-tile] div, [data-goal]'),
    ]
    expect([
      spoken,
      hidden.every((e) => e.getAttribute('aria-hidden') === 'true'),
      container.querySelector('[role="meter"]')?.getAttribute('aria-valuetext'),
    ]).toEqual([sentences, true, meter])
  })

  it('asks each question once, for 30 recent sessions, and never again while the page lives', async () => {
    const fake = fakeSource()
    const { read, remount } = show(fake.source)
    await act(async () => {
      fake.stats.resolve(stats)
      fake.recent.resolve(recent)
    })
    remount()
    expect(fake.calls).toEqual({ getStats: 1, recentLimits: [30] })
    expect(read()).toEqual({ ...placeholders, ...statsShown, ...recentShown })
  })

  it('keeps the placeholders and hides the list when the questions fail', async () => {
    const fake = fakeSource()
    const { read } = show(fake.source)
    await act(async () => {
      fake.stats.reject(new Error('no database'))
      fake.recent.reject(new Error('no database'))
    })
    expect(read()).toEqual(placeholders)
  })

  it.each<[string, Partial<FocusStats>, Partial<ReturnType<ReturnType<typeof show>['read']>>]>([
    [
      'no sessions ever',
      { todayMs: 0, sessionsToday: 0, weekMs: 0, lastWeekMs: 0, currentStreak: 0, longestStreak: 0 },
      { ...placeholders },
    ],
    ['a 90-minute goal', { dailyGoalMinutes: 90, todayMs: 45 * MIN }, { goal: 'of 1h 30m today', lit: 12 }],
    ['125 of 120 minutes', { todayMs: 125 * MIN }, { today: '2h 5m', lit: 24 }],
    ['a week of 2 h and 30 s', { weekMs: 120 * MIN + 30_000 }, { tiles: ['3', '2h 1m', '5d', '9d'] }],
    ['nothing last week', { lastWeekMs: 0 }, { trend: null }],
  ])('%s', async (_name, patch, expected) => {
    const fake = fakeSource()
    const { read } = show(fake.source)
    await act(async () => fake.stats.resolve({ ...stats, ...patch }))
    expect(read()).toMatchObject(expected)
  })

  it.each([
    [90 * MIN, 60 * MIN, '↑ 50%', 'var(--color-success)', 'vs last week (1h)'],
    [0, 60 * MIN, '↓ 100%', 'var(--color-secondary)', 'vs last week (1h)'],
    [60 * MIN, 60 * MIN, '↑ 0%', 'var(--color-success)', 'vs last week (1h)'],
    [199 * MIN, 200 * MIN, '↑ 0%', 'var(--color-success)', 'vs last week (3h 20m)'],
  ])('this week %i against %i reads %s in %s', async (weekMs, lastWeekMs, change, colour, rest) => {
    const fake = fakeSource()
    const { container } = show(fake.source)
    await act(async () => fake.stats.resolve({ ...stats, weekMs, lastWeekMs }))
    const trend = container.querySelector<HTMLElement>('[data-trend]')!
    expect([trend.textContent, trend.style.color, trend.nextElementSibling?.textContent]).toEqual([
      change,
      colour,
      rest,
    ])
  })

  it('lets the keyboard reach and scroll the recent list, with the shared focus ring', async () => {
    const fake = fakeSource()
    const { container } = show(fake.source)
    await act(async () => fake.recent.resolve(recent))
    const list = container.querySelector('ul')!
    expect([list.tabIndex, list.classList.contains('focus-ring'), list.getAttribute('aria-label')]).toEqual([
      0,
      true,
      'Recent sessions',
    ])
  })

  it('draws a header to drag the window by, titled Statistics', () => {
    const { container } = show(fakeSource().source)
    const header = container.querySelector('header')!
    expect([header.hasAttribute('data-drag-region'), header.style.height, header.textContent]).toEqual([
      true,
      '44px',
      'Statistics',
    ])
  })
})
