// One-shot requests for the companion: the consumer reacts to every new nonce.

import { createStore } from 'zustand/vanilla'

export type GestureName = 'milestoneHalf' | 'finalMinute' | 'jumpPush' | 'poke' | 'smile'

export interface GestureRequest {
  nonce: number
  gesture: GestureName | null
}

export function createGestureStore() {
  const store = createStore<GestureRequest>()(() => ({ nonce: 0, gesture: null }))
  return {
    getState: store.getState,
    subscribe: (listener: (next: GestureRequest, previous: GestureRequest) => void) =>
      store.subscribe(listener),
    trigger(gesture: GestureName): void {
      store.setState((s) => ({ gesture, nonce: s.nonce + 1 }))
    },
  }
}

export type GestureStore = ReturnType<typeof createGestureStore>
