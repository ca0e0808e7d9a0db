// A manual wall clock with interval and one-shot timers, so timer tests are exact to the millisecond.

interface Interval {
  fn: () => void
  every: number
  due: number
  once: boolean
}

export function createFakeClock(start = 1_700_000_000_000) {
  let time = start
  let nextId = 1
  const intervals = new Map<number, Interval>()

  const clock = {
    now: () => time,
    setInterval(fn: () => void, ms: number): number {
      const id = nextId++
      intervals.set(id, { fn, every: ms, due: time + ms, once: false })
      return id
    },
    clearInterval(id: number): void {
      intervals.delete(id)
    },
    setTimeout(fn: () => void, ms: number): number {
      const id = nextId++
      intervals.set(id, { fn, every: ms, due: time + Math.max(0, ms), once: true })
      return id
    },
    clearTimeout(id: number): void {
      intervals.delete(id)
    },
    /** Moves time forward, firing every interval that falls due on the way, in time order. */
    advance(ms: number): void {
      const target = time + ms
      for (;;) {
        let nextId: number | undefined
        let next: Interval | undefined
        for (const [id, iv] of intervals) {
          if (iv.due <= target && (!next || iv.due < next.due)) [nextId, next] = [id, iv]
        }
        if (!next || nextId === undefined) break
        time = next.due
        next.due += next.every
        if (next.once) intervals.delete(nextId)
        next.fn()
      }
      time = target
    },
    /** Jumps the wall clock without firing anything (a clock set forward or back). */
    set(at: number): void {
      time = at
    },
    activeIntervals: () => [...intervals.values()].map((iv) => ({ every: iv.every, due: iv.due })),
  }
  return clock
}

export type FakeClock = ReturnType<typeof createFakeClock>
