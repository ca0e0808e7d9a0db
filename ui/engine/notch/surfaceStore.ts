// Whether the notch is collapsed, hovered or open as a card, and whether the composer's field has focus.

import { createStore } from 'zustand/vanilla'

export type SurfaceState = 'idle' | 'hover' | 'expanded'

export interface SurfaceRecord {
  state: SurfaceState
  typing: boolean
}

export function createSurfaceStore() {
  const store = createStore<SurfaceRecord>()(() => ({ state: 'idle', typing: false }))
  const get = store.getState
  return {
    getState: get,
    subscribe: (listener: (next: SurfaceRecord, previous: SurfaceRecord) => void) =>
      store.subscribe(listener),
    hoverStart(): void {
      if (get().state === 'idle') store.setState({ state: 'hover' })
    },
    hoverEnd(): void {
      if (get().state === 'hover') store.setState({ state: 'idle' })
    },
    expand(): void {
      store.setState({ state: 'expanded' })
    },
    collapse(): void {
      store.setState({ state: 'idle', typing: false })
    },
    setTyping(typing: boolean): void {
      store.setState({ typing })
    },
  }
}

export type SurfaceStore = ReturnType<typeof createSurfaceStore>
