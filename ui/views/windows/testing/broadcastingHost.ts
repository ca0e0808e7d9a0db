// Tests only: one host under several composed pages, as the real one is — one real SQLite database,
// and every "shell:emit" broadcast to every page. `extra` answers the commands a test needs besides.

import { createRealSqlite } from '../../../engine/database/testing/realSqlite'
import { createFakeTransport, type FakeTransport, type Reply } from '../../../engine/testing/fakeTransport'

export function createBroadcastingHost(extra: Record<string, Reply> = {}) {
  const sqlite = createRealSqlite()
  const pages: FakeTransport[] = []
  const page = () => {
    const transport = createFakeTransport({
      'shell:sql.load': (a) => sqlite.load(a.db as string),
      'shell:sql.execute': (a) =>
        sqlite.execute(a.db as string, a.query as string, (a.values ?? []) as unknown[]),
      'shell:sql.select': (a) =>
        sqlite.select(a.db as string, a.query as string, (a.values ?? []) as unknown[]),
      'shell:emit': (a) => {
        for (const p of pages) p.emit(a.event as string, a.payload)
        return null
      },
      get_geometry: () => ({ menuBarHeight: 32, notchWidth: 185, hasNotch: false }),
      'shell:autostart.is_enabled': () => false,
      ...extra,
    })
    pages.push(transport)
    return transport
  }
  return { page }
}
