// The bridge: a window's host clients, one per domain, all over the window's one transport.
// Everything the views reach on the host goes through one of these.

import { createHostChannel } from './host/channel'
import { createNotchClient, type NotchClient } from './host/notchClient'
import { createStorageClient, type StorageClient } from './host/storageClient'
import { createTrayClient, type TrayClient } from './host/trayClient'
import { createWorkspaceClient, type WorkspaceClient } from './host/workspaceClient'
import type { Transport } from './transport'

export interface Bridge {
  notch: NotchClient
  tray: TrayClient
  storage: StorageClient
  workspace: WorkspaceClient
}

export function createBridge(transport: Transport): Bridge {
  const channel = createHostChannel(transport)
  return {
    notch: createNotchClient(channel),
    tray: createTrayClient(channel),
    storage: createStorageClient(channel),
    workspace: createWorkspaceClient(channel),
  }
}
