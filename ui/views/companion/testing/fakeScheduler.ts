// A manual clock for tests: timers fire only when the test moves time, in due order.

import type { Scheduler } from '../scheduler'
import { createVirtualScheduler } from '../virtualScheduler'

export interface FakeScheduler extends Scheduler {
  advance(ms: number): void
  pending(): number
}

export function createFakeScheduler(start = 0): FakeScheduler {
  const clock = createVirtualScheduler(start)
  return { ...clock, advance: (ms) => clock.runUntil(clock.now() + ms) }
}
