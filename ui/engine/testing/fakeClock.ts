// A manual wall clock with interval and one-shot timers, so timer tests are exact to the millisecond.
// Timers run on the time that passes, as a page's do: setting the wall clock moves none of them.

interface Interval {
  fn: () => void
  every: number
  /** On the passing time. */
  due: number
  once: boolean
}

export function createFakeClock(start = 1_700_000_000_000) {
  let time = start
  // What really passed: moved by `advance`, never by `set`.
  let passed = 0
  let nextId = 1
  const intervals = new Map<number, Interval>()
  const add = (fn: () => void, every: number, once: boolean) => {
    const id = nextId++
    intervals.set(id, { fn, every, due: passed + Math.max(0, every), once })
    return id
  }

  const clock = {
    now: () => time,
    elapsed: () => passed,
    setInterval: (fn: () => void, ms: number): number => add(fn, ms, false),
    clearInterval(id: number): void {
      intervals.delete(id)
    },
    setTimeout: (fn: () => void, ms: number): number => add(fn, ms, true),
    clearTimeout(id: number): void {
      intervals.delete(id)
    },
    /** Moves time forward, firing every interval that falls due on the way, in time order. */
    advance(ms: number): void {
      const target = passed + ms
      for (;;) {
        let nextId: number | undefined
        let next: Interval | undefined
        for (const [id, iv] of intervals) {
          if (iv.due <= target && (!next || iv.due < next.due)) [nextId, next] = [id, iv]
        }
        if (!next || nextId === undefined) break
        time += next.due - passed
        passed = next.due
        next.due += next.every
        if (next.once) intervals.delete(nextId)
        next.fn()
      }
      time += target - passed
      passed = target
    },
    /** Lets time pass up to the wall clock's `at`, as `advance` does. */
    passTo(at: number): void {
      clock.advance(at - time)
    },
    /** Jumps the wall clock without firing anything (a clock set forward or back). */
    set(at: number): void {
      time = at
    },
    /** Each timer's period and when it falls due, on the wall clock as it stands. */
    activeIntervals: () =>
      [...intervals.values()].map((iv) => ({ every: iv.every, due: iv.due - passed + time })),
  }
  return clock
}

export type FakeClock = ReturnType<typeof createFakeClock>
