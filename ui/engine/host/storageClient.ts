// The host's SQL service and the "state:changed" announcements that follow settings writes. The
// database operations over it are put together by the window's composition root.

import { createHostSql, type SqlService } from './sqlService'
import { commands, pageEvents } from '../wireNames'
import type { HostChannel } from './channel'

export interface StorageClient {
  sql: SqlService
  /** Tells every window, this one included, that a setting was written. */
  announceStateChanged(key: string): Promise<void>
  onStateChanged(cb: (key: string) => void): () => void
}

export function createStorageClient({ call, subscribe }: HostChannel): StorageClient {
  return {
    sql: createHostSql(call),
    announceStateChanged: (key) =>
      call(commands.emit, { event: pageEvents.stateChanged, payload: key }).then(() => {}),
    onStateChanged: (cb) => subscribe<string>(pageEvents.stateChanged, cb),
  }
}
