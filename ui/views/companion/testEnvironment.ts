// A companion environment for tests: fresh stores, a manual clock and a fixed random source.

import { createStore } from 'zustand/vanilla'
import { createGestureStore } from '../../engine/timer/gestureStore'
import { createTimerStore } from '../../engine/timer/timerStore'
import type { CompanionEnvironment } from './environment'
import { createFakeScheduler } from './fakeScheduler'
import type { SurfaceState } from './mood'

export function createTestEnvironment({ start = new Date(2024, 5, 3, 14).getTime(), reducedMotion = false, hasNotch = false } = {}) {
  const clock = createFakeScheduler(start)
  const timer = createTimerStore(clock.now)
  const gestures = createGestureStore()
  const surface = createStore<{ state: SurfaceState; typing: boolean }>()(() => ({ state: 'idle', typing: false }))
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
