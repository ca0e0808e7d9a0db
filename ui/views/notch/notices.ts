// What the surface needs of the companion notices: whether one is shown, its kind, and dismissing it.

export interface NoticeRecord {
  active: { kind: string; title?: string; body?: string } | null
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
