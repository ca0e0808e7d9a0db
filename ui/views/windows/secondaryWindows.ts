// The composition roots of the settings and statistics windows: each makes its host clients and
// database layer (a driven page reaches the database through them); the statistics window adds
// what its view needs. The settings view is a placeholder for now.

import { createBridge } from '../../engine/bridge'
import { createDataLayer } from '../../engine/database/dataLayer'
import { driverBridge, type PageDeps } from './page'
import { composeStatisticsView } from './statisticsWindow'

function composeSecondaryWindow<K extends 'settings' | 'statistics'>(
  kind: K,
  title: string,
  { transport, now }: PageDeps,
) {
  const bridge = createBridge(transport)
  const data = createDataLayer(bridge.storage, now)
  return { kind, title, bridge, data, driverBridge: () => driverBridge(bridge, data) }
}

export const composeSettingsWindow = (page: PageDeps) => composeSecondaryWindow('settings', 'Settings', page)
export function composeStatisticsWindow(page: PageDeps) {
  const window = composeSecondaryWindow('statistics', 'Statistics', page)
  return { ...window, statistics: composeStatisticsView(window.bridge, window.data, page) }
}

export type SecondaryWindow =
  ReturnType<typeof composeSettingsWindow> | ReturnType<typeof composeStatisticsWindow>
