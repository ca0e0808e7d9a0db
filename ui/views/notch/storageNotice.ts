// The notice that sessions cannot be saved: shown through the companion notices when this window's
// database fails, so the pop-ups switch applies to it, and taken away once the database works again.
// Only the first failure of an outage shows it; it leaves the companions' cooldown alone. It never takes
// the place of a card the user has open (a title half typed would go with it): it waits for the card to
// close, and gives way when the user asks for the composer.

import type { StorageStatus } from '../../engine/database/storageStatus'
import type { SurfaceStore } from '../../engine/notch/surfaceStore'
import { STORAGE_NOTICE_KIND, type Notice } from '../../engine/notices/noticeStore'
import type { NoticeRecord } from './notices'

export const STORAGE_NOTICE: Notice = {
  kind: STORAGE_NOTICE_KIND,
  title: 'Can’t save your sessions',
  body: 'Ombrel will keep trying.',
}

interface StorageNotices {
  getState(): NoticeRecord
  show(notice: Notice): void
  dismiss(): void
}

export interface StorageNoticeDeps {
  status: Pick<StorageStatus, 'getState' | 'subscribe'>
  notices: StorageNotices
  surface: Pick<SurfaceStore, 'getState' | 'subscribe'>
}

/** Follows the storage status; returns the unsubscribe. */
export function followStorageStatus({ status, notices, surface }: StorageNoticeDeps): () => void {
  // A failure that began while a card was open, told once it closes.
  let owed = false
  const cardOpen = () => surface.getState().state === 'expanded' && notices.getState().active === null
  const stopStatus = status.subscribe((next, previous) => {
    if (next.failing === previous.failing) return
    if (next.failing) {
      if (cardOpen()) owed = true
      else notices.show(STORAGE_NOTICE)
      return
    }
    owed = false
    const shown = notices.getState().active
    if (shown?.kind === STORAGE_NOTICE.kind && shown.title === STORAGE_NOTICE.title) notices.dismiss()
  })
  const stopSurface = surface.subscribe((next, previous) => {
    if (!owed || next.state === 'expanded' || previous.state !== 'expanded') return
    owed = false
    if (status.getState().failing) notices.show(STORAGE_NOTICE)
  })
  return () => {
    stopStatus()
    stopSurface()
  }
}

/** Opens the card the user asked for (the composer, by the status item or the command line) over the notice. */
export function expandOverStorageNotice({
  notices,
  surface,
}: {
  notices: { withdraw(kind: string): void }
  surface: Pick<SurfaceStore, 'expand'>
}): () => void {
  return () => {
    notices.withdraw(STORAGE_NOTICE.kind)
    surface.expand()
  }
}
