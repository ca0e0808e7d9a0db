// The desktop around the program: other windows, files, the frontmost application, the login item,
// updates, notifications, sleep and wake, pushes, and the interface's own broadcasts.

import { commands, events } from '../wireNames'
import type { HostChannel } from './channel'

export type SecondaryWindow = 'settings' | 'statistics'

export interface PushPayload {
  kind: string
  title: string
  body: string
  version: string
}

export function createWorkspaceClient({ call, fire, subscribe }: HostChannel) {
  const postNotification = async (title: string, body: string): Promise<void> => {
    let granted = (await call(commands.notificationGranted)) === true
    if (!granted) granted = (await call(commands.notificationRequest)) === 'granted'
    if (granted) await call(commands.notificationNotify, { title, body })
  }

  return {
    openWindow: (kind: SecondaryWindow): void => fire(commands.openSecondary, { kind }),
    /** Lets the window manager move this window while the button pressed on its header stays down. */
    startWindowDrag: (): void => fire(commands.startWindowDrag),
    exportData: (filename: string, json: string) =>
      call(commands.exportData, { filename, json }) as Promise<string>,
    frontmostApp: () => call(commands.frontmostApp) as Promise<string>,
    hideFrontmostApp: () => call(commands.hideFrontmostApp) as Promise<string>,
    /** How much of the application in front the desktop tells: "all", "x11-only" or "none". */
    frontmostVisibility: () => call(commands.frontmostVisibility) as Promise<string>,
    getLoginItem: () => call(commands.autostartEnabled).then((on) => on === true),
    setLoginItem: (on: boolean) =>
      call(on ? commands.autostartEnable : commands.autostartDisable).then(() => {}),
    restartToUpdate: () => call(commands.restartToUpdate).then(() => {}),
    /** Posts a notification when the desktop allows it; never fails. */
    notify: (title: string, body: string): void => {
      postNotification(title, body).catch(() => {})
    },
    /** Another window became active: the application in front may have changed. */
    /** Whether an assistive technology listens: {listening, screenReader}, asked and followed. */
    assistive: {
      status: () => call(commands.assistiveStatus),
      onChange: (cb: (payload: unknown) => void) => subscribe(events.assistiveChanged, cb),
    },
    onFrontmostChanged: (cb: () => void) => subscribe(events.frontmostChanged, () => cb()),
    onPowerSuspend: (cb: () => void) => subscribe(events.powerSuspend, () => cb()),
    onPowerResume: (cb: () => void) => subscribe(events.powerResume, () => cb()),
    /** The wall clock was set forward or back. */
    onClockSet: (cb: () => void) => subscribe(events.clockSet, () => cb()),
    /** Tells the host that the pause for sleep is stored, so the computer may go to sleep. */
    readyForSleep: (): void => fire(commands.powerSuspendReady),
    onPush: (cb: (push: PushPayload) => void) => subscribe<PushPayload>(events.pushShow, cb),
    /** Broadcasts one of the interface's own events to every window, this one included. */
    emit: (event: string, payload: unknown) => call(commands.emit, { event, payload }).then(() => {}),
  }
}

export type WorkspaceClient = ReturnType<typeof createWorkspaceClient>
