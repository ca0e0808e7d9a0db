// The statistics window's composition root: its host clients and database layer, its once-only loader
// and a companion of its own. The window runs no timer and no notch surface, so those stores are made
// here and stay idle.

import { createSurfaceStore } from '../../engine/notch/surfaceStore'
import { createGestureStore } from '../../engine/timer/gestureStore'
import { createTimerStore } from '../../engine/timer/timerStore'
import type { StatisticsEnvironment } from '../statistics/environment'
import { createStatisticsLoader } from '../statistics/statisticsLoader'
import { pageCompanion, type PageDeps } from './page'
import { composeSecondaryWindow } from './secondaryWindow'

export function composeStatisticsWindow(page: PageDeps) {
  const window = composeSecondaryWindow('statistics', 'Statistics', page)
  const { bridge, data } = window
  const stores = {
    timer: createTimerStore(page.now),
    gestures: createGestureStore(),
    surface: createSurfaceStore(),
  }
  const statistics: StatisticsEnvironment = {
    loader: createStatisticsLoader(data),
    companion: pageCompanion(page.win, stores, bridge.notch.getGeometry),
    now: page.now,
  }
  return { ...window, statistics }
}

export type StatisticsWindowRoot = ReturnType<typeof composeStatisticsWindow>
