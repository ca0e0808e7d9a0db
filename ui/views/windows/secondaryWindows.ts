// The composition roots of the settings and statistics windows. Their views are placeholders for
// now, so each root makes only the host clients and the database layer (a driven page reaches the
// database through them).

import { createBridge } from '../../engine/bridge'
import { createDataLayer } from '../../engine/database/dataLayer'
import { driverBridge, type PageDeps } from './page'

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
export const composeStatisticsWindow = (page: PageDeps) =>
  composeSecondaryWindow('statistics', 'Statistics', page)

export type SecondaryWindow =
  ReturnType<typeof composeSettingsWindow> | ReturnType<typeof composeStatisticsWindow>
