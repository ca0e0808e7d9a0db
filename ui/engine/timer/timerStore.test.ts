import { describe, expect, it } from 'vitest'
import { createTimerStore, initialTimerRecord, type TimerRecord } from './timerStore'

const T0 = 1_700_000_000_000
const MIN = 60_000

function setup(at = T0) {
  let time = at
  const store = createTimerStore(() => time)
  const seen: [TimerRecord, TimerRecord][] = []
  store.subscribe((next, previous) => seen.push([next, previous]))
  return {
    store,
    seen,
    setTime: (t: number) => (time = t),
  }
}

describe('timerStore', () => {
  it('starts idle with the record fields in their order', () => {
    const { store } = setup()
    expect(Object.entries(store.getState())).toEqual([
      ['status', 'idle'],
      ['task', ''],
      ['durationMinutes', 25],
      ['endsAt', 0],
      ['pausedRemainingMs', 0],
      ['startedAt', 0],
      ['lastDurationMinutes', 25],
      ['lastTask', ''],
    ])
  })

  it('walks a session through start, pause, resume, complete, break and its end', () => {
    const { store, setTime } = setup()
    store.start('Write report', 45)
    expect(store.getState()).toEqual({
      status: 'running',
      task: 'Write report',
      durationMinutes: 45,
      endsAt: T0 + 45 * MIN,
      pausedRemainingMs: 0,
      startedAt: T0,
      lastDurationMinutes: 45,
      lastTask: 'Write report',
    })

    setTime(T0 + 5 * MIN)
    store.pause()
    expect(store.getState()).toMatchObject({ status: 'paused', pausedRemainingMs: 40 * MIN })

    setTime(T0 + 65 * MIN)
    store.resume()
    expect(store.getState()).toMatchObject({
      status: 'running',
      endsAt: T0 + 105 * MIN,
      pausedRemainingMs: 40 * MIN,
    })

    setTime(T0 + 70 * MIN)
    store.complete()
    const completed = { ...store.getState() }
    expect(completed).toMatchObject({ status: 'completed', task: 'Write report', startedAt: T0 })

    store.startBreak(5)
    expect(store.getState()).toEqual({
      ...completed,
      status: 'break',
      endsAt: T0 + 75 * MIN,
    })

    store.finishBreak()
    expect(store.getState()).toEqual({
      ...completed,
      status: 'idle',
      task: '',
      endsAt: 0,
      pausedRemainingMs: 0,
    })
  })

  it('pause after the end has passed freezes zero, not a negative time', () => {
    const { store, setTime } = setup()
    store.start('Read', 1)
    setTime(T0 + 2 * MIN)
    store.pause()
    expect(store.getState().pausedRemainingMs).toBe(0)
  })

  it.each([
    ['pause while paused', ['start', 'pause'], 'pause'],
    ['pause while idle', [], 'pause'],
    ['resume while running', ['start'], 'resume'],
    ['resume while idle', [], 'resume'],
    ['complete while idle', [], 'complete'],
    ['complete while completed', ['start', 'complete'], 'complete'],
    ['complete during a break', ['start', 'complete', 'startBreak'], 'complete'],
    ['finishBreak while idle', [], 'finishBreak'],
    ['finishBreak while running', ['start'], 'finishBreak'],
    ['finishBreak while paused', ['start', 'pause'], 'finishBreak'],
    ['finishBreak while completed', ['start', 'complete'], 'finishBreak'],
    ['restartLast while running', ['start'], 'restartLast'],
    ['restartLast on a break', ['start', 'complete', 'startBreak'], 'restartLast'],
  ] as const)('%s changes nothing and notifies nobody', (_, before, refused) => {
    const { store, seen, setTime } = setup()
    const steps = {
      start: () => store.start('Focus', 25),
      pause: () => store.pause(),
      resume: () => store.resume(),
      complete: () => store.complete(),
      startBreak: () => store.startBreak(10),
      finishBreak: () => store.finishBreak(),
      restartLast: () => store.restartLast(),
    }
    for (const step of before) steps[step]()
    setTime(T0 + 3 * MIN)
    const record = store.getState()
    const notified = seen.length

    const result = steps[refused]()

    expect(store.getState()).toBe(record)
    expect(seen.length).toBe(notified)
    if (refused === 'restartLast') expect(result).toBe(false)
  })

  it('restartLast is refused after start-up even with a restored duration', () => {
    const { store, seen } = setup()
    store.merge({ lastDurationMinutes: 60 })
    seen.length = 0
    expect(store.restartLast()).toBe(false)
    expect(store.getState()).toEqual({ ...initialTimerRecord, lastDurationMinutes: 60 })
    expect(seen).toEqual([])
  })

  it('restartLast ignores a restored session and repeats the last session started here', () => {
    const { store, setTime } = setup()
    store.merge({
      status: 'paused',
      task: 'Restored',
      durationMinutes: 50,
      pausedRemainingMs: MIN,
      startedAt: T0 - 1,
    })
    store.dismiss()
    expect(store.restartLast()).toBe(false)

    store.start('Sketch', 30)
    store.complete()
    store.dismiss()
    setTime(T0 + 40 * MIN)
    expect(store.restartLast()).toBe(true)
    expect(store.getState()).toMatchObject({
      status: 'running',
      task: 'Sketch',
      durationMinutes: 30,
      startedAt: T0 + 40 * MIN,
      endsAt: T0 + 70 * MIN,
    })
  })

  it('dismiss while idle still notifies once, with equal records', () => {
    const { store, seen } = setup()
    store.dismiss()
    expect(seen).toHaveLength(1)
    const [[next, previous]] = seen as [[TimerRecord, TimerRecord]]
    expect(next).toEqual(previous)
    expect(next).not.toBe(previous)
  })

  it('calls subscribers synchronously, in subscription order, with the new and the previous record', () => {
    const { store } = setup()
    const calls: string[] = []
    store.subscribe((next, previous) =>
      calls.push(`a ${previous.status}→${next.status} now ${store.getState().status}`),
    )
    const unsubscribe = store.subscribe(() => calls.push('b'))
    store.subscribe((next, previous) => calls.push(`c ${previous.status}→${next.status}`))

    store.start('Focus', 25)
    calls.push('after start')
    unsubscribe()
    store.pause()

    expect(calls).toEqual([
      'a idle→running now running',
      'b',
      'c idle→running',
      'after start',
      'a running→paused now paused',
      'c running→paused',
    ])
  })
})
