// The notice that sessions cannot be saved: it comes when this window's database fails to open and
// goes once it opens, or earlier like any passing notice (after its time, on Escape or focus loss),
// so an outage never keeps the cards out of reach. Only the first failure of an outage shows it.

import { createStore } from 'zustand/vanilla'
import type { StorageStatus } from '../../engine/database/storageStatus'
import type { NoticeRecord, NoticeSource } from './notices'

export const STORAGE_NOTICE = {
  kind: 'storage',
  title: 'Can’t save your sessions',
  body: 'Ombrel will keep trying.',
} as const
export const NOTICE_SHOWN_MS = 7_000

export interface StorageNoticeDeps {
  status: Pick<StorageStatus, 'getState' | 'subscribe'>
  collapse(): void
  setTimeout: (fn: () => void, ms: number) => number
  clearTimeout: (id: number) => void
}

export function createStorageNotice(deps: StorageNoticeDeps): NoticeSource {
  const store = createStore<NoticeRecord>()(() => ({ active: null }))
  let expiry: number | null = null

  const dismiss = () => {
    if (expiry !== null) deps.clearTimeout(expiry)
    expiry = null
    if (store.getState().active === null) return
    store.setState({ active: null })
    deps.collapse()
  }

  deps.status.subscribe((next, previous) => {
    if (next.failing === previous.failing) return
    if (!next.failing) return dismiss()
    store.setState({ active: STORAGE_NOTICE })
    expiry = deps.setTimeout(dismiss, NOTICE_SHOWN_MS)
  })

  return { getState: store.getState, subscribe: (listener) => store.subscribe(listener), dismiss }
}
