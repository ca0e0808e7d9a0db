// The notice that sessions cannot be saved: shown through the companion notices when this window's
// database fails to open, so the pop-ups switch and the cooldown apply to it like to any passing
// notice, and taken away once the database opens. Only the first failure of an outage shows it.

import type { StorageStatus } from '../../engine/database/storageStatus'
import type { Notice } from '../../engine/notices/noticeStore'
import type { NoticeRecord } from './notices'

export const STORAGE_NOTICE: Notice = {
  kind: 'storage',
  title: 'Can’t save your sessions',
  body: 'Ombrel will keep trying.',
}

export interface StorageNoticeDeps {
  status: Pick<StorageStatus, 'getState' | 'subscribe'>
  notices: { getState(): NoticeRecord; show(notice: Notice): void; dismiss(): void }
}

/** Follows the storage status; returns the unsubscribe. */
export function followStorageStatus({ status, notices }: StorageNoticeDeps): () => void {
  return status.subscribe((next, previous) => {
    if (next.failing === previous.failing) return
    if (next.failing) return notices.show(STORAGE_NOTICE)
    const shown = notices.getState().active
    if (shown?.kind === STORAGE_NOTICE.kind && shown.title === STORAGE_NOTICE.title) notices.dismiss()
  })
}
