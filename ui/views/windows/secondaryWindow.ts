// What the settings and statistics windows' roots both start from: the host clients and the database
// layer (a driven page reaches the database through them).

import { createBridge } from '../../engine/host/bridge'
import { createDataLayer } from '../../engine/database/dataLayer'
import { driverBridge, type PageDeps } from './page'

export function composeSecondaryWindow<K extends 'settings' | 'statistics'>(
  kind: K,
  title: string,
  { transport, now }: PageDeps,
) {
  const bridge = createBridge(transport)
  const data = createDataLayer(bridge.storage, now)
  return { kind, title, bridge, data, driverBridge: () => driverBridge(bridge, data) }
}
