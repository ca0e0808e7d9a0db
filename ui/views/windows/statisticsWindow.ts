// What the statistics window's view needs beyond the host clients and the database layer: its
// once-only loader and a companion environment of its own. The window runs no timer and no notch
// surface, so those stores are made here and stay idle.

import type { Bridge } from '../../engine/host/bridge'
import type { DataLayer } from '../../engine/database/dataLayer'
import { createGestureStore } from '../../engine/timer/gestureStore'
import { createTimerStore } from '../../engine/timer/timerStore'
import { createNotchPresence } from '../companion/notchPresence'
import { browserScheduler } from '../companion/scheduler'
import { createSurfaceStore } from '../../engine/notch/surfaceStore'
import type { StatisticsEnvironment } from '../statistics/environment'
import { createStatisticsLoader } from '../statistics/statisticsLoader'
import { prefersReducedMotion, type PageDeps } from './page'

export function composeStatisticsView(
  bridge: Bridge,
  data: DataLayer,
  { win, now }: PageDeps,
): StatisticsEnvironment {
  return {
    loader: createStatisticsLoader(data),
    companion: {
      timer: createTimerStore(now),
      gestures: createGestureStore(),
      surface: createSurfaceStore(),
      notch: createNotchPresence(bridge.notch.getGeometry),
      scheduler: browserScheduler,
      random: Math.random,
      prefersReducedMotion: () => prefersReducedMotion(win),
      devicePixelRatio: () => win.devicePixelRatio || 1,
    },
    now,
  }
}
