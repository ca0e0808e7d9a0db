// What the surface and its card need of the companion notices: the one shown, and dismissing it.

import type { Notice } from '../../engine/notices/noticeStore'

export interface NoticeRecord {
  active: Notice | null
}

export interface NoticeSource {
  getState(): NoticeRecord
  subscribe(listener: () => void): () => void
  dismiss(): void
}

const none: NoticeRecord = { active: null }

/** For a window without notices. */
export const noNotices: NoticeSource = {
  getState: () => none,
  subscribe: () => () => {},
  dismiss: () => {},
}
