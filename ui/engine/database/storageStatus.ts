// Whether this window's database is failing — its last attempt to open it failed, or a write of
// the session waits to be tried again — so the notch can tell the user that nothing is being saved,
// and stop telling once it is.

import { createStore } from 'zustand/vanilla'

export interface StorageStatusRecord {
  failing: boolean
}

export function createStorageStatus() {
  const store = createStore<StorageStatusRecord>()(() => ({ failing: false }))
  let openFailed = false
  let writesWaiting = false
  const publish = () => store.setState({ failing: openFailed || writesWaiting })
  return {
    getState: store.getState,
    subscribe: store.subscribe,
    /** The opener's report after each attempt. */
    report: (opened: boolean) => {
      openFailed = !opened
      publish()
    },
    /** The session's writes: whether one waits to be tried again. */
    reportWrites: (waiting: boolean) => {
      writesWaiting = waiting
      publish()
    },
  }
}

export type StorageStatus = ReturnType<typeof createStorageStatus>
