import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { createStore } from 'zustand/vanilla'
import type { Notice } from '../notices/noticeStore'
import type { TimerStatus } from '../timer/timerStore'
import { startFocusGuard, type FocusGuardDeps } from './focusGuard'
import { globalTimers } from '../testing/globalTimers'

beforeEach(() => vi.useFakeTimers({ now: new Date(2025, 0, 6, 10) }))
afterEach(() => vi.useRealTimers())

function setup({ apps = 'Slack', hard = '0', front = 'Slack', status = 'running' as TimerStatus } = {}) {
  const settings = new Map<string, string>([
    ['blockedApps', apps],
    ['hardBlock', hard],
  ])
  const timer = createStore<{ status: TimerStatus }>()(() => ({ status }))
  const changed = new Set<(key: string) => void>()
  const started = Date.now()
  const polls: number[] = []
  const hides: number[] = []
  const notices: (Notice & { at: number })[] = []
  const app = { front }
  const activations = new Set<() => void>()
  const stop = startFocusGuard({
    timer,
    getSetting: async (key) => settings.get(key) ?? null,
    onStateChanged: (cb) => (changed.add(cb), () => changed.delete(cb)),
    frontmostApp: async () => {
      polls.push(Date.now() - started)
      return app.front
    },
    onFrontmostChanged: (cb) => (activations.add(cb), () => activations.delete(cb)),
    hideFrontmostApp: async () => hides.push(Date.now() - started),
    showNotice: (n) => notices.push({ ...n, at: Date.now() - started }),
    now: Date.now,
    setTimeout: globalTimers.setTimeout,
    clearTimeout: globalTimers.clearTimeout,
  })
  const setSetting = async (key: string, value: string | null) => {
    if (value === null) settings.delete(key)
    else settings.set(key, value)
    changed.forEach((cb) => cb(key))
    await vi.advanceTimersByTimeAsync(0)
  }
  /** Another application comes to the front, as the host reports it. */
  const activate = async (name: string) => {
    app.front = name
    activations.forEach((cb) => cb())
    await vi.advanceTimersByTimeAsync(0)
  }
  return { timer, app, polls, hides, notices, stop, setSetting, activate, activations, started }
}

const advance = (ms: number) => vi.advanceTimersByTimeAsync(ms)

/** A guard on "slack" with hard block on, in a running session; `shown` records hides and notices. */
function hardGuard(overrides: Partial<FocusGuardDeps>, shown: string[] = []) {
  return startFocusGuard({
    timer: createStore<{ status: TimerStatus }>()(() => ({ status: 'running' })),
    getSetting: async (key) => (key === 'blockedApps' ? 'slack' : '1'),
    onStateChanged: () => () => {},
    onFrontmostChanged: () => () => {},
    frontmostApp: async () => 'Slack',
    hideFrontmostApp: async () => shown.push('hide'),
    showNotice: () => shown.push('notice'),
    now: Date.now,
    setTimeout: globalTimers.setTimeout,
    clearTimeout: globalTimers.clearTimeout,
    ...overrides,
  })
}

describe('the focus guard', () => {
  it('with hard block off: first poll after 3 s, a notice then every 33 s, never a hide', async () => {
    const g = setup({ apps: ' Slack, ,Messages ' })
    await advance(2999)
    expect(g.polls).toEqual([])
    await advance(100_000 - 2999)
    expect(g.polls.slice(0, 3)).toEqual([3000, 6000, 9000])
    expect(g.notices.map((n) => n.at)).toEqual([3000, 36_000, 69_000])
    expect(g.notices[0]).toEqual({
      kind: 'app',
      title: 'Back to work?',
      body: "Slack can wait — you're focusing.",
      at: 3000,
    })
    expect(g.hides).toEqual([])
  })

  it('with hard block on: hides every second, a notice at most once per 30 s', async () => {
    const g = setup({ apps: 'mail', hard: '1', front: 'Mailspring' })
    await advance(61_000)
    expect(g.hides).toEqual(Array.from({ length: 61 }, (_, i) => (i + 1) * 1000))
    expect(g.notices.map((n) => [n.at, n.title, n.body])).toEqual([
      [1000, 'Not now', 'Mailspring is blocked while you focus.'],
      [32_000, 'Not now', 'Mailspring is blocked while you focus.'],
    ])
  })

  // front application, list, whether it matches
  const matches: [string, string, boolean][] = [
    ['Mail', 'mail', true],
    ['Mailspring', 'mail', true],
    ['Firefox', 'x', true],
    ['Firefox', 'slack,mail', false],
    // Our own windows and no window at all come back empty.
    ['', 'a,e,i', false],
  ]
  it.each(matches)('front "%s" against "%s" matches: %s', async (front, apps, hit) => {
    const g = setup({ apps, hard: '1', front })
    await advance(1000)
    expect(g.polls).toEqual([1000])
    expect([g.hides.length, g.notices.length]).toEqual(hit ? [1, 1] : [0, 0])
  })

  // what is not a running session with names
  const idle: [string, Partial<Parameters<typeof setup>[0]>][] = [
    ['idle', { status: 'idle' }],
    ['paused', { status: 'paused' }],
    ['on a break', { status: 'break' }],
    ['completed', { status: 'completed' }],
    ['running with an empty list', { apps: ' , ' }],
  ]
  it.each(idle)('never asks the host while %s', async (_name, options) => {
    const g = setup(options)
    await advance(60_000)
    expect(g.polls).toEqual([])
  })

  it('clearing the list stops polling at once; editing it restarts the interval', async () => {
    const g = setup()
    await advance(4000)
    expect(g.polls).toEqual([3000])
    await g.setSetting('blockedApps', 'Slack, Discord')
    await advance(2999)
    expect(g.polls).toEqual([3000])
    await advance(1)
    expect(g.polls).toEqual([3000, 7000])
    await advance(500)
    await g.setSetting('blockedApps', null)
    await advance(60_000)
    expect(g.polls).toEqual([3000, 7000])
  })

  it('switching hard block on moves to 1 s polls from the change', async () => {
    const g = setup()
    await advance(1500)
    await g.setSetting('hardBlock', '1')
    await advance(3000)
    expect(g.polls).toEqual([2500, 3500, 4500])
    expect(g.hides).toEqual([2500, 3500, 4500])
  })

  it('pausing stops polling, resuming starts a fresh interval, and a late answer does nothing', async () => {
    const g = setup({ hard: '1' })
    await advance(2500)
    g.timer.setState({ status: 'paused' })
    await advance(10_000)
    expect(g.polls).toEqual([1000, 2000])
    g.timer.setState({ status: 'running' })
    await advance(1000)
    expect(g.polls).toEqual([1000, 2000, 13_500])
    g.stop()
    await advance(10_000)
    expect(g.polls).toHaveLength(3)
  })

  it('drops the answer of a poll that was overtaken by a pause', async () => {
    let answer!: (name: string) => void
    const hides: string[] = []
    const timer = createStore<{ status: TimerStatus }>()(() => ({ status: 'running' }))
    hardGuard({ timer, frontmostApp: () => new Promise((resolve) => (answer = resolve)) }, hides)
    await advance(1000)
    timer.setState({ status: 'paused' })
    answer('Slack')
    await advance(0)
    expect(hides).toEqual([])
  })

  it('looks at once when another window becomes active, and not again while nothing listed is in front', async () => {
    const g = setup({ apps: 'slack', front: 'Firefox' })
    await advance(20_000)
    expect(g.polls).toEqual([3000])
    await g.activate('Slack')
    expect([g.polls, g.notices.map((n) => n.at)]).toEqual([[3000, 20_000], [20_000]])
    // While it stays in front the guard keeps looking at the old pace; once it goes, it stops.
    await advance(6000)
    expect(g.polls).toEqual([3000, 20_000, 23_000, 26_000])
    await g.activate('Terminal')
    await advance(60_000)
    expect(g.polls).toEqual([3000, 20_000, 23_000, 26_000, 26_000])
    // Pausing lets go of the host's reports.
    g.timer.setState({ status: 'paused' })
    expect(g.activations.size).toBe(0)
  })

  it('acts on the newest answer only: an older look that answers late hides nothing', async () => {
    const answers: ((name: string) => void)[] = []
    const hides: string[] = []
    let activate!: () => void
    hardGuard(
      {
        onFrontmostChanged: (cb) => ((activate = cb), () => {}),
        frontmostApp: () => new Promise((resolve) => answers.push(resolve)),
      },
      hides,
    )
    await advance(1000)
    activate()
    answers[1]!('Terminal')
    await advance(0)
    answers[0]!('Slack')
    await advance(0)
    expect(hides).toEqual([])
  })

  it('ignores failed host requests and tries again at the next poll', async () => {
    const shown: string[] = []
    let calls = 0
    hardGuard({
      frontmostApp: () => (++calls === 1 ? Promise.reject(new Error('no answer')) : Promise.resolve('Slack')),
      hideFrontmostApp: () => Promise.reject(new Error('cannot hide')),
      showNotice: (n) => shown.push(n.title),
    })
    await advance(2000)
    expect([calls, shown]).toEqual([2, ['Not now']])
  })
})
