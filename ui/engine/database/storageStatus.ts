// Whether this window's last attempt to open its database failed, so the notch can tell the user
// that nothing is being saved, and stop telling once it is.

import { createStore } from 'zustand/vanilla'

export interface StorageStatusRecord {
  failing: boolean
}

export function createStorageStatus() {
  const store = createStore<StorageStatusRecord>()(() => ({ failing: false }))
  return {
    getState: store.getState,
    subscribe: store.subscribe,
    /** The opener's report after each attempt. */
    report: (opened: boolean) => store.setState({ failing: !opened }),
  }
}

export type StorageStatus = ReturnType<typeof createStorageStatus>
