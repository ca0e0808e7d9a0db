import { afterEach, describe, expect, it } from 'vitest'
import { createFakeClock } from '../testing/fakeClock'
import { createGestureStore } from './gestureStore'
import { startSessionTicker, type SessionTicker } from './sessionTicker'
import { createTimerStore, type TimerRecord } from './timerStore'

const T0 = 1_700_000_000_000
const SEC = 1_000
const MIN = 60_000

let running: SessionTicker[] = []
afterEach(() => {
  for (const t of running) t.stop()
  running = []
})

function createQuiet() {
  let value = false
  const listeners = new Set<() => void>()
  return {
    getState: () => value,
    subscribe(listener: () => void) {
      listeners.add(listener)
      return () => listeners.delete(listener)
    },
    set(next: boolean) {
      value = next
      for (const l of [...listeners]) l()
    },
  }
}

function setup() {
  const clock = createFakeClock(T0)
  const timer = createTimerStore(clock.now)
  const gestures = createGestureStore()
  /** [gesture, ms since T0] */
  const gestureLog: [string | null, number][] = []
  gestures.subscribe((g) => gestureLog.push([g.gesture, clock.now() - T0]))
  /** [title, body, ms since T0] */
  const notices: [string, string, number][] = []
  const quiet = createQuiet()
  // The host's word that the wall clock was set, or that the computer woke.
  const clockMoved = new Set<() => void>()
  const moveClock = (at: number) => {
    clock.set(at)
    for (const l of [...clockMoved]) l()
  }
  const startTicker = () => {
    const ticker = startSessionTicker({
      timer,
      gestures,
      notify: (title, body) => notices.push([title, body, clock.now() - T0]),
      now: clock.now,
      setInterval: clock.setInterval,
      clearInterval: clock.clearInterval,
      setTimeout: clock.setTimeout,
      clearTimeout: clock.clearTimeout,
      quiet,
      onClockMoved: (cb) => {
        clockMoved.add(cb)
        return () => clockMoved.delete(cb)
      },
    })
    running.push(ticker)
    return ticker
  }
  return { clock, timer, gestureLog, notices, quiet, moveClock, startTicker, ticker: startTicker() }
}

const restored = (fields: Partial<TimerRecord>): Partial<TimerRecord> => ({
  task: 'Restored',
  durationMinutes: 25,
  startedAt: T0 - 10 * MIN,
  lastDurationMinutes: 25,
  ...fields,
})

describe('sessionTicker ending at zero', () => {
  it.each([
    // case, how the timer gets its end, expected record after the end
    [
      'a running session',
      restored({ status: 'running', endsAt: T0 + 1_100 }),
      { status: 'completed', task: 'Restored', endsAt: T0 + 1_100 },
    ],
    [
      'a break',
      restored({ status: 'break', endsAt: T0 + 1_100 }),
      { status: 'idle', task: '', endsAt: 0, pausedRemainingMs: 0 },
    ],
  ])('%s ends at the first sample at or after its end', (_, fields, after) => {
    const { clock, timer, ticker } = setup()
    timer.merge(fields)
    clock.advance(1_249)
    expect(timer.getState().status).toBe(fields.status)
    expect(ticker.remainingMs()).toBe(100)
    clock.advance(1)
    expect(timer.getState()).toMatchObject(after)
    expect(ticker.remainingMs()).toBe(0)
    expect(clock.activeIntervals()).toEqual([])
  })

  it('ends at the next sample when the wall clock jumps past the end', () => {
    const { clock, timer } = setup()
    timer.start('Focus', 25)
    clock.set(T0 + 3 * 60 * MIN)
    expect(timer.getState().status).toBe('running')
    clock.advance(250)
    expect(timer.getState().status).toBe('completed')
  })

  it('a session restored after its end completes without reordering what later subscribers see', async () => {
    const { timer } = setup()
    const seen: string[] = []
    timer.subscribe((next, previous) => seen.push(`${previous.status}→${next.status}`))
    timer.merge(restored({ status: 'running', endsAt: T0 - 1 }))
    await Promise.resolve()
    expect(seen).toEqual(['idle→running', 'running→completed'])
  })
})

describe('sessionTicker sampling', () => {
  it('samples at once and every 250 ms only while running or on a break', () => {
    const { clock, timer, ticker } = setup()
    const values: number[] = []
    ticker.subscribe((ms) => values.push(ms))
    expect(clock.activeIntervals()).toEqual([])

    timer.start('Focus', 1)
    clock.advance(500)
    clock.advance(100)
    timer.pause()
    expect(clock.activeIntervals()).toEqual([])
    clock.advance(5 * MIN)
    timer.complete()
    timer.startBreak(5)
    clock.advance(250)
    timer.dismiss()

    expect(values).toEqual([60_000, 59_750, 59_500, 59_400, 0, 5 * MIN, 5 * MIN - 250, 0])
    expect(clock.activeIntervals()).toEqual([])
  })

  it('restarts the 250 ms rhythm when the end moves', () => {
    const { clock, timer, ticker } = setup()
    timer.start('Focus', 25)
    clock.advance(100)
    timer.start('Other', 10)
    expect(ticker.remainingMs()).toBe(10 * MIN)
    expect(clock.activeIntervals()).toEqual([{ every: 250, due: T0 + 350 }])
    clock.advance(250)
    expect(ticker.remainingMs()).toBe(10 * MIN - 250)
  })

  it('stops sampling and following the timer when stopped', () => {
    const { clock, timer, ticker } = setup()
    timer.start('Focus', 1)
    ticker.stop()
    expect(clock.activeIntervals()).toEqual([])
    clock.advance(2 * MIN)
    expect(timer.getState().status).toBe('running')
  })
})

describe('sessionTicker while quiet', () => {
  it('wakes only for the milestones and the end, and samples at once when it is shown again', () => {
    const { clock, timer, ticker, gestureLog, quiet } = setup()
    const samples: number[] = []
    ticker.subscribe(() => samples.push(clock.now() - T0))
    timer.start('Focus', 4)
    quiet.set(true)
    // One timer at a time, aimed at the next thing to do: half-way first.
    expect(clock.activeIntervals()).toEqual([{ every: 2 * MIN, due: T0 + 2 * MIN }])
    clock.advance(3 * MIN + 30 * SEC)
    expect(gestureLog).toEqual([
      ['milestoneHalf', 2 * MIN],
      ['finalMinute', 3 * MIN],
    ])
    expect(samples).toEqual([0, 2 * MIN, 3 * MIN])

    quiet.set(false)
    expect(samples.at(-1)).toBe(3 * MIN + 30 * SEC)
    expect(ticker.remainingMs()).toBe(30 * SEC)
    quiet.set(true)
    clock.advance(30 * SEC)
    expect(timer.getState().status).toBe('completed')
    expect(samples.at(-1)).toBe(4 * MIN)
    expect(clock.activeIntervals()).toEqual([])
  })
})

describe('sessionTicker when the wall clock is set while quiet', () => {
  // what runs, how far the clock is set 15 minutes into it, the status right after, the remaining time then
  const cases: [string, number, string, number][] = [
    ['a session', 60 * MIN, 'completed', 0],
    ['a session', 24 * 60 * MIN, 'completed', 0],
    ['a session', -60 * MIN, 'running', 70 * MIN],
    ['a break', 60 * MIN, 'idle', 0],
    ['a break', -60 * MIN, 'break', 70 * MIN],
  ]
  it.each(cases)('%s, the clock set by %d ms: %s with %d ms left', (what, by, status, left) => {
    const { clock, timer, ticker, quiet, moveClock } = setup()
    if (what === 'a break') {
      timer.start('Focus', 25)
      timer.complete()
      timer.startBreak(25)
    } else {
      timer.start('Focus', 25)
    }
    quiet.set(true)
    clock.advance(15 * MIN)
    moveClock(clock.now() + by)
    // At once, not when the timer planned on the old clock fires.
    expect(timer.getState().status).toBe(status)
    expect(ticker.remainingMs()).toBe(left)
    if (status === 'running' || status === 'break') {
      // The end is planned again on the new clock: 70 minutes from now, not 10.
      clock.advance(10 * MIN)
      expect(timer.getState().status).toBe(status)
      clock.advance(60 * MIN)
      expect(timer.getState().status).toBe(what === 'a break' ? 'idle' : 'completed')
    }
  })

  it('stops listening with the ticker', () => {
    const { clock, timer, ticker, quiet, moveClock } = setup()
    timer.start('Focus', 25)
    quiet.set(true)
    ticker.stop()
    moveClock(clock.now() + 60 * MIN)
    expect(timer.getState().status).toBe('running')
  })
})

describe('sessionTicker milestones', () => {
  it.each([
    // minutes, gestures with their time since start
    [1, [['milestoneHalf', 30 * SEC]]],
    [2, [['milestoneHalf', 60 * SEC]]],
    [
      3,
      [
        ['milestoneHalf', 90 * SEC],
        ['finalMinute', 120 * SEC],
      ],
    ],
    [
      25,
      [
        ['milestoneHalf', 750 * SEC],
        ['finalMinute', 24 * MIN],
      ],
    ],
  ])('a %i-minute session asks for %j', (minutes, expected) => {
    const { clock, timer, gestureLog } = setup()
    timer.start('Focus', minutes)
    clock.advance(minutes * MIN + SEC)
    expect(timer.getState().status).toBe('completed')
    expect(gestureLog).toEqual(expected)
  })

  it('finalMinute comes at the first sample with a minute or less left', () => {
    const { clock, timer, gestureLog } = setup()
    // An end off the 250 ms grid: 3 minutes and 100 ms from now.
    timer.merge({
      status: 'running',
      task: 'Focus',
      durationMinutes: 3,
      startedAt: T0,
      endsAt: T0 + 3 * MIN + 100,
    })
    clock.advance(2 * MIN + 250)
    expect(gestureLog.filter(([g]) => g === 'finalMinute')).toEqual([['finalMinute', 2 * MIN + 250]])
  })

  it('a pause moves both the milestones and the end by the paused time', () => {
    const { clock, timer, gestureLog } = setup()
    timer.start('Focus', 10)
    clock.advance(2 * MIN)
    timer.pause()
    clock.advance(10 * MIN)
    timer.resume()
    expect(gestureLog).toEqual([])

    clock.advance(3 * MIN - 1)
    expect(gestureLog).toEqual([])
    clock.advance(1)
    expect(gestureLog).toEqual([['milestoneHalf', 15 * MIN]])

    // Pause with 90 s left, resume ten minutes later: the end is 90 s after the resume.
    clock.advance(3.5 * MIN)
    timer.pause()
    expect(timer.getState().pausedRemainingMs).toBe(90 * SEC)
    clock.advance(10 * MIN)
    timer.resume()
    const resumedAt = clock.now()
    clock.advance(90 * SEC - 1)
    expect(timer.getState().status).toBe('running')
    clock.advance(1)
    expect(timer.getState().status).toBe('completed')
    expect(clock.now() - resumedAt).toBe(90 * SEC)
    expect(gestureLog).toEqual([
      ['milestoneHalf', 15 * MIN],
      ['finalMinute', resumedAt - T0 + 30 * SEC],
    ])
  })

  it.each([
    ['restored while the ticker runs', false],
    ['restored before the ticker starts', true],
  ])('a session %s already past half asks for milestoneHalf at its first sample', (_, tickerLater) => {
    const { timer, gestureLog, startTicker, ticker } = setup()
    if (tickerLater) ticker.stop()
    timer.merge(
      restored({ status: 'running', durationMinutes: 25, startedAt: T0 - 20 * MIN, endsAt: T0 + 5 * MIN }),
    )
    if (tickerLater) startTicker()
    expect(gestureLog).toEqual([['milestoneHalf', 0]])
  })
})

describe('sessionTicker long-focus notification', () => {
  const title = 'You’ve been focused a while'
  const body = 'Stretch, drink water, look away for a moment.'

  it.each([
    [90, []],
    [91, [[title, body, 90 * MIN]]],
    [120, [[title, body, 90 * MIN]]],
  ])('a %i-minute session run to its end posts %j', (minutes, expected) => {
    const { clock, timer, notices } = setup()
    timer.start('Deep work', minutes)
    clock.advance(minutes * MIN)
    expect(timer.getState().status).toBe('completed')
    expect(notices).toEqual(expected)
  })

  it('counts focused time only, posts once per session and again for a later session', () => {
    const { clock, timer, notices } = setup()
    timer.start('Deep work', 91)
    clock.advance(45 * MIN)
    timer.pause()
    clock.advance(30 * MIN)
    timer.resume()
    clock.advance(45 * MIN - 250)
    expect(notices).toEqual([])
    clock.advance(250)
    expect(notices).toEqual([[title, body, 120 * MIN]])

    timer.pause()
    clock.advance(MIN)
    timer.resume()
    clock.advance(30 * SEC)
    expect(notices).toHaveLength(1)

    timer.complete()
    timer.dismiss()
    clock.advance(MIN)
    timer.start('Deep work', 91)
    clock.advance(90 * MIN)
    expect(notices).toEqual([
      [title, body, 120 * MIN],
      [title, body, 212.5 * MIN],
    ])
  })
})
