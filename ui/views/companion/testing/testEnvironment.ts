// A companion environment for tests: fresh stores, a manual clock and a fixed random source.

import { createGestureStore } from '../../../engine/timer/gestureStore'
import { createTimerStore } from '../../../engine/timer/timerStore'
import type { CompanionInputs } from '../companionPlayer'
import type { CompanionEnvironment } from '../environment'
import { createFakeScheduler } from './fakeScheduler'
import { createSurfaceStore } from '../../../engine/notch/surfaceStore'

/** The companion's inputs on an idle, collapsed notch with nothing going on. */
export const IDLE_INPUTS: CompanionInputs = {
  status: 'idle',
  surface: 'idle',
  typing: false,
  hasNotch: false,
  reducedMotion: false,
  nonce: 0,
  gesture: null,
}

export function createTestEnvironment({
  start = new Date(2024, 5, 3, 14).getTime(),
  reducedMotion = false,
  hasNotch = false,
} = {}) {
  const clock = createFakeScheduler(start)
  const timer = createTimerStore(clock.now)
  const gestures = createGestureStore()
  const surface = createSurfaceStore()
  const env: CompanionEnvironment = {
    timer,
    gestures,
    surface,
    notch: { hasNotch: () => hasNotch, subscribe: () => () => {} },
    scheduler: clock,
    random: () => 0.5,
    prefersReducedMotion: () => reducedMotion,
    devicePixelRatio: () => 1,
  }
  return { env, clock, timer, gestures, surface }
}
