// The status item: the session status it shows, its title text, and the commands chosen from its menu.

import { commands, events } from '../wireNames'
import type { HostChannel } from './channel'

/** The status item's entries, and "toggle" from the command line, which the page resolves against its own timer. */
export type TrayCommand = 'start' | 'pause' | 'resume' | 'complete' | 'toggle'

export function createTrayClient({ fire, subscribe }: HostChannel) {
  return {
    trayStatus: (status: string): void => fire(commands.trayStatus, { status }),
    setTrayTitle: (text: string): void => fire(commands.setTrayTitle, { text }),
    onTrayCommand: (cb: (command: TrayCommand) => void) => subscribe<TrayCommand>(events.trayCommand, cb),
  }
}

export type TrayClient = ReturnType<typeof createTrayClient>
