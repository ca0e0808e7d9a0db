// A clock that moves only when told: its timers fire in due order as time is run forward. The wings'
// timeline runs the companion on one to see ahead what it will show; tests drive time with it.

import type { Scheduler } from './scheduler'

export interface VirtualScheduler extends Scheduler {
  /** Fires every timer due up to `time`, in due order, each at its own instant, then stands at `time`. */
  runUntil(time: number, afterEach?: () => void): void
  pending(): number
}

export function createVirtualScheduler(start = 0): VirtualScheduler {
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
    runUntil(target, afterEach) {
      for (;;) {
        let first: [number, { due: number; fn: () => void }] | undefined
        for (const entry of timers) {
          if (entry[1].due <= target && (!first || entry[1].due < first[1].due)) first = entry
        }
        if (!first) break
        timers.delete(first[0])
        time = Math.max(time, first[1].due)
        first[1].fn()
        afterEach?.()
      }
      time = Math.max(time, target)
    },
    pending: () => timers.size,
  }
}
