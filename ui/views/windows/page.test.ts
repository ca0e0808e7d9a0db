import { describe, expect, it } from 'vitest'
import { createBridge } from '../../engine/host/bridge'
import { createDataLayer } from '../../engine/database/dataLayer'
import { createFakeTransport } from '../../engine/testing/fakeTransport'
import { driverBridge, exposeToDriver, type PageWindow } from './page'

const pageWindow = (webdriver: boolean) =>
  ({ navigator: { webdriver }, devicePixelRatio: 1 }) as PageWindow & Record<string, unknown>

describe('exposeToDriver', () => {
  it.each([
    [true, 'shown'],
    [false, undefined],
  ])('a page with navigator.webdriver %s has %j under the name', (webdriver, expected) => {
    const win = pageWindow(webdriver)
    exposeToDriver(win, '__ombrelTimer', 'shown')
    expect(win.__ombrelTimer).toBe(expected)
  })
})

describe('driverBridge', () => {
  // Every call the end-to-end tests and benchmarks make through window.__ombrelBridge.
  it.each([
    [
      'db.createTask',
      'shell:sql.execute',
      (b: ReturnType<typeof driverBridge>) => b.db.createTask('Write report', 45),
    ],
    ['db.listTasks', 'shell:sql.select', (b: ReturnType<typeof driverBridge>) => b.db.listTasks()],
    [
      'db.setSetting',
      'shell:emit',
      (b: ReturnType<typeof driverBridge>) => b.db.setSetting('hardBlock', '1'),
    ],
    [
      'db.getSetting',
      'shell:sql.select',
      (b: ReturnType<typeof driverBridge>) => b.db.getSetting('hardBlock'),
    ],
    [
      'db.recordSession',
      'shell:sql.execute',
      (b: ReturnType<typeof driverBridge>) =>
        b.db.recordSession({
          task: 'x',
          durationMinutes: 25,
          focusedMs: 1,
          startedAt: 1,
          endedAt: 2,
          completed: true,
        }),
    ],
    ['getStats', 'shell:sql.select', (b: ReturnType<typeof driverBridge>) => b.getStats()],
    [
      'getRecentSessions',
      'shell:sql.select',
      (b: ReturnType<typeof driverBridge>) => b.getRecentSessions(30),
    ],
    ['emit', 'shell:emit', (b: ReturnType<typeof driverBridge>) => b.emit('power:suspend', null)],
    [
      'notify',
      'shell:notification.notify',
      async (b: ReturnType<typeof driverBridge>) => {
        b.notify('Session complete', 'Great work.')
        await new Promise((resolve) => setTimeout(resolve, 0))
      },
    ],
  ])('%s reaches the host as %s', async (_, cmd, run) => {
    const transport = createFakeTransport({
      'shell:sql.load': (args) => args.db,
      'shell:sql.execute': () => ({ rowsAffected: 1, lastInsertId: 1 }),
      'shell:sql.select': () => [],
      'shell:emit': () => null,
      'shell:notification.is_permission_granted': () => true,
      'shell:notification.notify': () => null,
    })
    const bridge = createBridge(transport)
    await run(
      driverBridge(
        bridge,
        createDataLayer(bridge.storage, () => 0),
      ),
    )
    expect(transport.calls.map((c) => c.cmd)).toContain(cmd)
  })

  it('onStateChanged hears the "state:changed" events of the host', async () => {
    const transport = createFakeTransport()
    const bridge = createBridge(transport)
    const seen: string[] = []
    driverBridge(bridge, createDataLayer(bridge.storage)).onStateChanged((key) => seen.push(key))
    await transport.completeRegistrations()
    transport.emit('state:changed', 'hardBlock')
    expect(seen).toEqual(['hardBlock'])
  })
})
