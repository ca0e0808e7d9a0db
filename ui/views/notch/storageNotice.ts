// The notice that sessions cannot be saved: shown through the companion notices when this window's
// database fails, so the pop-ups switch applies to it, and taken away once the database works again.
// Only the first failure of an outage shows it; it leaves the companions' cooldown alone.

import type { StorageStatus } from '../../engine/database/storageStatus'
import { STORAGE_NOTICE_KIND, type Notice } from '../../engine/notices/noticeStore'
import type { NoticeRecord } from './notices'

export const STORAGE_NOTICE: Notice = {
  kind: STORAGE_NOTICE_KIND,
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
