// A manual clock for tests: timers fire only when the test moves time, in due order.

import type { Scheduler } from './scheduler'

export interface FakeScheduler extends Scheduler {
  advance(ms: number): void
  pending(): number
}

export function createFakeScheduler(start = 0): FakeScheduler {
  let time = start
  let nextId = 1
  const timers = new Map<number, { due: number; fn: () => void }>()

  return {
    now: () => time,
    setTimeout(fn, ms) {
      const id = nextId++
      timers.set(id, { due: time + Math.max(0, ms), fn })
      return id
    },
    clearTimeout(id) {
      timers.delete(id)
    },
    advance(ms) {
      const target = time + ms
      for (;;) {
        let first: [number, { due: number; fn: () => void }] | undefined
        for (const entry of timers) {
          if (entry[1].due <= target && (!first || entry[1].due < first[1].due)) first = entry
        }
        if (!first) break
        timers.delete(first[0])
        time = first[1].due
        first[1].fn()
      }
      time = target
    },
    pending: () => timers.size,
  }
}
