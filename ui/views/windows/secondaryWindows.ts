// The composition roots of the settings and statistics windows: each makes the host clients and
// the database layer (a driven page reaches the database through them), and what its view needs.

import { createBridge } from '../../engine/host/bridge'
import { createDataLayer } from '../../engine/database/dataLayer'
import { createSettingsController } from '../settings/settingsController'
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

export function composeSettingsWindow(page: PageDeps) {
  const window = composeSecondaryWindow('settings', 'Settings', page)
  const { bridge, data } = window
  const settings = createSettingsController({
    getSetting: data.db.getSetting,
    setSetting: data.db.setSetting,
    exportAll: data.db.exportAll,
    getGeometry: bridge.notch.getGeometry,
    getLoginItem: bridge.workspace.getLoginItem,
    setLoginItem: bridge.workspace.setLoginItem,
    exportData: bridge.workspace.exportData,
    now: page.now,
    setTimeout: (fn, ms) => page.win.setTimeout(fn, ms),
    clearTimeout: (id) => page.win.clearTimeout(id),
  })
  return { ...window, settings }
}
export function composeStatisticsWindow(page: PageDeps) {
  const window = composeSecondaryWindow('statistics', 'Statistics', page)
  return { ...window, statistics: composeStatisticsView(window.bridge, window.data, page) }
}

export type SecondaryWindow =
  ReturnType<typeof composeSettingsWindow> | ReturnType<typeof composeStatisticsWindow>
