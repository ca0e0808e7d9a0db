// A window's database layer over the host's SQL service: the task, session and settings operations,
// the statistics and the recent sessions, all on the one handle the window opens on first use.

import type { StorageClient } from '../host/storageClient'
import { getStats, type FocusStats } from './getStats'
import { createDb, getRecentSessions, type Db, type RecentSession } from './db'
import { createOpener } from './openDatabase'
import { createStorageStatus, type StorageStatus } from './storageStatus'

export interface DataLayer {
  /** Tasks, sessions, settings and the export document. */
  db: Db
  getStats(): Promise<FocusStats>
  /** At most `limit` sessions (20 unless told), the most recently ended first. */
  getRecentSessions(limit?: number): Promise<RecentSession[]>
  /** Whether the last attempt to open the database failed. */
  status: StorageStatus
}

export function createDataLayer(
  storage: Pick<StorageClient, 'sql' | 'announceStateChanged'>,
  now: () => number = Date.now,
): DataLayer {
  const status = createStorageStatus()
  const open = createOpener(storage.sql, { onOpened: status.report })
  const db = createDb({ open, now, broadcast: storage.announceStateChanged })
  return {
    db,
    getStats: () => getStats({ open, getSetting: db.getSetting, now }),
    getRecentSessions: (limit = 20) => getRecentSessions(open, limit, now()),
    status,
  }
}
