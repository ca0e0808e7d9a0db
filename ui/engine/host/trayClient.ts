// The status item: the session status it shows, its title text, the commands chosen from its menu, and its
// update entries chosen from elsewhere (where no status item shows).

import { commands, events } from '../wireNames'
import type { HostChannel } from './channel'

/** The status item's entries, and "toggle" from the command line, which the page resolves against its own timer. */
export type TrayCommand = 'start' | 'pause' | 'resume' | 'complete' | 'toggle'

/** The status item's update entries: one check, or the restart into the update that waits. */
export type TrayUpdateEntry = 'check-update' | 'update'

/** What the status item's update entries offer now. */
export interface UpdateState {
  /** The build checks for updates at all. */
  updater: boolean
  /** The downloaded version a restart brings in, or null. */
  readyVersion: string | null
}

const readUpdateState = (reply: unknown): UpdateState => {
  const state = (typeof reply === 'object' && reply !== null ? reply : {}) as Record<string, unknown>
  return {
    updater: state.updater === true,
    readyVersion: typeof state.readyVersion === 'string' ? state.readyVersion : null,
  }
}

export function createTrayClient({ call, fire, subscribe }: HostChannel) {
  return {
    trayStatus: (status: string): void => fire(commands.trayStatus, { status }),
    setTrayTitle: (text: string): void => fire(commands.setTrayTitle, { text }),
    onTrayCommand: (cb: (command: TrayCommand) => void) => subscribe<TrayCommand>(events.trayCommand, cb),
    getUpdateState: () => call(commands.getUpdateState).then(readUpdateState),
    /** Does what the status item's entry does; rejects when it offers the entry no more. */
    chooseUpdateEntry: (id: TrayUpdateEntry) => call(commands.chooseTrayEntry, { id }).then(() => {}),
  }
}

export type TrayClient = ReturnType<typeof createTrayClient>
