import { afterEach, beforeEach, describe, expect, it } from 'vitest'
import { createBridge, type Bridge } from './bridge'
import { createFakeTransport, type FakeTransport, type Reply } from '../testing/fakeTransport'

const settle = () => new Promise((resolve) => setTimeout(resolve, 0))

let host: FakeTransport
let bridge: Bridge
beforeEach(() => {
  host = createFakeTransport()
  bridge = createBridge(host)
})

// What each host client sends, and what it makes of the host's answers.
describe('commands that only inform the host', () => {
  const unhandled: unknown[] = []
  const onUnhandled = (reason: unknown) => unhandled.push(reason)
  beforeEach(() => {
    unhandled.length = 0
    process.on('unhandledRejection', onUnhandled)
  })
  afterEach(() => {
    process.off('unhandledRejection', onUnhandled)
  })

  it.each([
    [
      'setZone 253.6 × 37.5',
      (b: Bridge) => b.notch.setZone(253.6, 37.5),
      'set_zone',
      { width: 254, height: 38 },
    ],
    [
      'setZone 190.49 × 24.5',
      (b: Bridge) => b.notch.setZone(190.49, 24.5),
      'set_zone',
      { width: 190, height: 25 },
    ],
    ['releaseFocus', (b: Bridge) => b.notch.releaseFocus(), 'release_focus', {}],
    ['trayStatus', (b: Bridge) => b.tray.trayStatus('paused'), 'tray_status', { status: 'paused' }],
    [
      'openWindow',
      (b: Bridge) => b.workspace.openWindow('statistics'),
      'open_secondary',
      { kind: 'statistics' },
    ],
    ['setTrayTitle', (b: Bridge) => b.tray.setTrayTitle('12:00'), 'set_tray_title', { text: '12:00' }],
    ['readyForSleep', (b: Bridge) => b.workspace.readyForSleep(), 'power_suspend_ready', {}],
  ])('%s sends its command, returns nothing and swallows a rejection', async (_, run, cmd, args) => {
    // What the host answers for a feature that has not landed on its side yet.
    host.replies[cmd] = () => {
      throw `${cmd}: not available yet`
    }
    expect(run(bridge)).toBeUndefined()
    await settle()
    expect(host.calls).toEqual([{ cmd, args }])
    expect(unhandled).toEqual([])
  })

  it('notify swallows a failing permission query', async () => {
    host.replies['shell:notification.is_permission_granted'] = () => {
      throw 'no notification server'
    }
    expect(bridge.workspace.notify('t', 'b')).toBeUndefined()
    await settle()
    expect(host.calls.map((c) => c.cmd)).toEqual(['shell:notification.is_permission_granted'])
    expect(unhandled).toEqual([])
  })
})

describe('awaited commands', () => {
  const cases: [string, (b: Bridge) => Promise<unknown>, string, object, unknown, unknown][] = [
    // name, call, command, args, host reply, result
    [
      'getGeometry',
      (b) => b.notch.getGeometry(),
      'get_geometry',
      {},
      { menuBarHeight: 38, notchWidth: 190, hasNotch: false },
      { menuBarHeight: 38, notchWidth: 190, hasNotch: false },
    ],
    [
      'exportData',
      (b) => b.workspace.exportData('ombrel-export-2024-05-01.json', '{}'),
      'export_data',
      { filename: 'ombrel-export-2024-05-01.json', json: '{}' },
      'Downloads/ombrel-export.json',
      'Downloads/ombrel-export.json',
    ],
    ['frontmostApp', (b) => b.workspace.frontmostApp(), 'frontmost_app', {}, 'Firefox', 'Firefox'],
    ['hideFrontmostApp', (b) => b.workspace.hideFrontmostApp(), 'hide_frontmost_app', {}, '', ''],
    ['getLoginItem', (b) => b.workspace.getLoginItem(), 'shell:autostart.is_enabled', {}, true, true],
    ['setLoginItem on', (b) => b.workspace.setLoginItem(true), 'shell:autostart.enable', {}, null, undefined],
    [
      'setLoginItem off',
      (b) => b.workspace.setLoginItem(false),
      'shell:autostart.disable',
      {},
      null,
      undefined,
    ],
    [
      'emit',
      (b) => b.workspace.emit('state:changed', 'dailyGoalMinutes'),
      'shell:emit',
      { event: 'state:changed', payload: 'dailyGoalMinutes' },
      null,
      undefined,
    ],
    ['quit', (b) => b.notch.quit(), 'shell:process.exit', { code: 0 }, null, undefined],
    [
      'getUpdateState',
      (b) => b.tray.getUpdateState(),
      'get_update_state',
      {},
      { updater: true, readyVersion: '2.4.0' },
      { updater: true, readyVersion: '2.4.0' },
    ],
    [
      'getUpdateState, an answer of another shape',
      (b) => b.tray.getUpdateState(),
      'get_update_state',
      {},
      { updater: 'yes', readyVersion: 240 },
      { updater: false, readyVersion: null },
    ],
    [
      'chooseUpdateEntry',
      (b) => b.tray.chooseUpdateEntry('check-update'),
      'choose_tray_entry',
      { id: 'check-update' },
      null,
      undefined,
    ],
  ]

  it.each(cases)(
    '%s sends its command and resolves with the reply',
    async (_, run, cmd, args, reply, result) => {
      host.replies[cmd] = () => reply
      await expect(run(bridge)).resolves.toEqual(result)
      expect(host.calls).toEqual([{ cmd, args }])
    },
  )

  it.each(cases)('%s rejects with the host text', async (_, run, cmd) => {
    host.replies[cmd] = () => {
      throw 'write failed: disk full'
    }
    await expect(run(bridge)).rejects.toMatchObject({
      name: 'HostError',
      message: 'write failed: disk full',
      command: cmd,
    })
  })

  it('restartToUpdate sends its command and does not settle while the host is silent', async () => {
    host.replies['restart_to_update'] = () => new Promise(() => {})
    let settled = false
    bridge.workspace.restartToUpdate().finally(() => (settled = true))
    await settle()
    expect(host.calls).toEqual([{ cmd: 'restart_to_update', args: {} }])
    expect(settled).toBe(false)
  })
})

describe('notify', () => {
  const granted = 'shell:notification.is_permission_granted'
  const request = 'shell:notification.request_permission'
  const post = 'shell:notification.notify'
  const fail: Reply = () => {
    throw 'service gone'
  }

  it.each<[string, Reply, Reply | undefined, Reply, string[]]>([
    // case, is granted?, request answer, post reply, commands the host sees
    ['granted', () => true, undefined, () => null, [granted, post]],
    ['denied', () => false, () => 'denied', () => null, [granted, request]],
    ['undecided, then granted', () => null, () => 'granted', () => null, [granted, request, post]],
    ['undecided, then denied', () => null, () => 'denied', () => null, [granted, request]],
    ['undecided, then dismissed', () => null, () => 'default', () => null, [granted, request]],
    ['undecided, request fails', () => null, fail, () => null, [granted, request]],
    ['granted, posting fails', () => true, undefined, fail, [granted, post]],
  ])('%s', async (_, isGranted, answer, postReply, expected) => {
    host.replies[granted] = isGranted
    if (answer) host.replies[request] = answer
    host.replies[post] = postReply
    bridge.workspace.notify('Session complete', 'Nice work.')
    await settle()
    expect(host.calls.map((c) => c.cmd)).toEqual(expected)
    const posted = host.calls.find((c) => c.cmd === post)
    if (posted) expect(posted.args).toEqual({ title: 'Session complete', body: 'Nice work.' })
  })
})

describe('subscribe', () => {
  it.each([
    [
      'onNotchHover',
      (b: Bridge, cb: (...a: unknown[]) => void) => b.notch.onNotchHover(cb),
      'notch:hover',
      true,
      [true],
    ],
    [
      'onTrayCommand',
      (b: Bridge, cb: (...a: unknown[]) => void) => b.tray.onTrayCommand(cb),
      'tray:command',
      'pause',
      ['pause'],
    ],
    [
      'onStateChanged',
      (b: Bridge, cb: (...a: unknown[]) => void) => b.storage.onStateChanged(cb),
      'state:changed',
      'soundVolume',
      ['soundVolume'],
    ],
    [
      'onPush',
      (b: Bridge, cb: (...a: unknown[]) => void) => b.workspace.onPush(cb),
      'push:show',
      { kind: 'update', title: 'Ready to update', body: 'Version 2.4.0 is ready.', version: '2.4.0' },
      [{ kind: 'update', title: 'Ready to update', body: 'Version 2.4.0 is ready.', version: '2.4.0' }],
    ],
    [
      'onPowerSuspend',
      (b: Bridge, cb: (...a: unknown[]) => void) => b.workspace.onPowerSuspend(cb),
      'power:suspend',
      null,
      [],
    ],
    [
      'onPowerResume',
      (b: Bridge, cb: (...a: unknown[]) => void) => b.workspace.onPowerResume(cb),
      'power:resume',
      null,
      [],
    ],
    [
      'onWindowBlur',
      (b: Bridge, cb: (...a: unknown[]) => void) => b.notch.onWindowBlur(cb),
      'shell:blur',
      null,
      [],
    ],
  ])('%s passes only the payload of its own event', async (_, on, event, payload, args) => {
    const seen: unknown[][] = []
    on(bridge, (...a) => seen.push(a))
    await host.completeRegistrations()
    host.emit('some:other', payload)
    host.emit(event, payload)
    expect(seen).toEqual([args])
  })

  it('an unsubscribe called before registration completes still removes the listener', async () => {
    const seen: unknown[] = []
    const unsubscribe = bridge.storage.onStateChanged((key) => seen.push(key))
    unsubscribe()
    host.emit('state:changed', 'early')
    await host.completeRegistrations()
    host.emit('state:changed', 'late')
    expect(seen).toEqual([])
    expect(host.listenerCount('state:changed')).toBe(0)
  })

  it('unsubscribing one listener leaves the others', async () => {
    const seen: string[] = []
    const first = bridge.storage.onStateChanged((key) => seen.push(`a:${key}`))
    bridge.storage.onStateChanged((key) => seen.push(`b:${key}`))
    await host.completeRegistrations()
    first()
    await settle()
    host.emit('state:changed', 'k')
    expect(seen).toEqual(['b:k'])
  })
})
