// The bridge: a window's host clients, one per domain, all over the window's one transport.
// Everything the views reach on the host goes through one of these.

import { createHostChannel } from './channel'
import { createNotchClient, type NotchClient } from './notchClient'
import { createSoundClient, type SoundClient } from './soundClient'
import { createStorageClient, type StorageClient } from './storageClient'
import { createTrayClient, type TrayClient } from './trayClient'
import { createWorkspaceClient, type WorkspaceClient } from './workspaceClient'
import type { Transport } from '../transport'

export interface Bridge {
  notch: NotchClient
  tray: TrayClient
  storage: StorageClient
  workspace: WorkspaceClient
  sound: SoundClient
}

export function createBridge(transport: Transport): Bridge {
  const channel = createHostChannel(transport)
  return {
    notch: createNotchClient(channel),
    tray: createTrayClient(channel),
    storage: createStorageClient(channel),
    workspace: createWorkspaceClient(channel),
    sound: createSoundClient(channel),
  }
}
