// Everything the views reach on the host goes through `bridge`.

import { createDb, getRecentSessions } from './database/db'
import { createOpener } from './database/openDatabase'
import { storageStatus } from './database/storageStatus'
import { createHostSql } from './database/sqlService'
import { getStats } from './stats/getStats'
import { shellTransport, type Transport } from './transport'
import { commands, events } from './wireNames'

export interface NotchGeometry {
  menuBarHeight: number
  notchWidth: number
  hasNotch: boolean
}

export type TrayCommand = 'start' | 'pause' | 'resume' | 'complete'
export type SecondaryWindow = 'settings' | 'statistics'

export interface PushPayload {
  kind: string
  title: string
  body: string
  version: string
}

export type Unsubscribe = () => void

/** A pop-up menu entry: an item with its id, text and whether it can be chosen, or a separator. */
export type PopupMenuItem = { id: string; text: string; enabled: boolean } | { separator: true }

export function createBridge(transport: Transport, now: () => number = Date.now) {
  const call = (cmd: string, args: Record<string, unknown> = {}) => transport.invoke(cmd, args)

  // The database is opened on first use and kept for the window's life.
  const openDatabase = createOpener(createHostSql(call), { onOpened: storageStatus.report })
  const db = createDb({
    open: openDatabase,
    now,
    broadcast: (key) => call(commands.emit, { event: events.stateChanged, payload: key }).then(() => {}),
  })

  // Calls that only inform the host: a failure is of no use to the caller.
  const fire = (cmd: string, args: Record<string, unknown> = {}): void => {
    call(cmd, args).catch(() => {})
  }

  const subscribe = <T>(event: string, cb: (payload: T) => void): Unsubscribe => {
    let active = true
    const registration = transport.listen(event, (payload) => {
      if (active) cb(payload as T)
    })
    return () => {
      if (!active) return
      active = false
      registration.then((id) => transport.unlisten(id), () => {})
    }
  }

  const postNotification = async (title: string, body: string): Promise<void> => {
    let granted = (await call(commands.notificationGranted)) === true
    if (!granted) granted = (await call(commands.notificationRequest)) === 'granted'
    if (granted) await call(commands.notificationNotify, { title, body })
  }

  return {
    subscribe,

    getGeometry: () => call(commands.getGeometry) as Promise<NotchGeometry>,
    setZone: (width: number, height: number): void =>
      fire(commands.setZone, { width: Math.round(width), height: Math.round(height) }),
    onNotchHover: (cb: (hovering: boolean) => void) => subscribe<boolean>(events.notchHover, cb),
    releaseFocus: (): void => fire(commands.releaseFocus),
    onWindowBlur: (cb: () => void) => subscribe(events.windowBlur, () => cb()),
    onPowerSuspend: (cb: () => void) => subscribe(events.powerSuspend, () => cb()),
    onPowerResume: (cb: () => void) => subscribe(events.powerResume, () => cb()),
    notify: (title: string, body: string): void => {
      postNotification(title, body).catch(() => {})
    },
    trayStatus: (status: string): void => fire(commands.trayStatus, { status }),
    onTrayCommand: (cb: (command: TrayCommand) => void) =>
      subscribe<TrayCommand>(events.trayCommand, cb),
    onStateChanged: (cb: (key: string) => void) => subscribe<string>(events.stateChanged, cb),
    openWindow: (kind: SecondaryWindow): void => fire(commands.openSecondary, { kind }),
    getLoginItem: () => call(commands.autostartEnabled).then((on) => on === true),
    setLoginItem: (on: boolean) =>
      call(on ? commands.autostartEnable : commands.autostartDisable).then(() => {}),
    exportData: (filename: string, json: string) =>
      call(commands.exportData, { filename, json }) as Promise<string>,
    restartToUpdate: () => call(commands.restartToUpdate).then(() => {}),
    frontmostApp: () => call(commands.frontmostApp) as Promise<string>,
    hideFrontmostApp: () => call(commands.hideFrontmostApp) as Promise<string>,
    setTrayTitle: (text: string): void => fire(commands.setTrayTitle, { text }),
    onPush: (cb: (push: PushPayload) => void) => subscribe<PushPayload>(events.pushShow, cb),
    getStats: () => getStats({ open: openDatabase, getState: db.getState, now }),
    /** Tasks, sessions, settings and the export document. */
    db,
    getRecentSessions: (limit = 20) => getRecentSessions(openDatabase, limit),

    /** Broadcasts one of the interface's own events to every window, this one included. */
    emit: (event: string, payload: unknown) =>
      call(commands.emit, { event, payload }).then(() => {}),
    quit: () => call(commands.processExit, { code: 0 }).then(() => {}),
    /** A native menu at the pointer; answers the chosen item's id, or null when none was chosen. */
    showPopupMenu: (items: PopupMenuItem[]) =>
      call(commands.popupMenu, { items }).then((id) => (typeof id === 'string' ? id : null)),
  }
}

export type Bridge = ReturnType<typeof createBridge>

// Resolved on first use so that importing this module has no effect on the page.
const lazyTransport: Transport = {
  invoke: (cmd, args) => shellTransport().invoke(cmd, args),
  listen: (event, cb) => shellTransport().listen(event, cb),
  unlisten: (id) => shellTransport().unlisten(id),
}

export const bridge: Bridge = createBridge(lazyTransport)

/** Installs the page's event receiver and tells the host this window is ready. */
export function connectShell(): void {
  shellTransport()
  // A page driven by WebDriver (end-to-end tests, benchmarks) lets the driver use this window's bridge.
  if (navigator.webdriver) (window as unknown as { __ombrelBridge?: Bridge }).__ombrelBridge = bridge
}

/** Turns a host event into a callback of its payload; returns the unsubscribe function. */
export const subscribe = bridge.subscribe
