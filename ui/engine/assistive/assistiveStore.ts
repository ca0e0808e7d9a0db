// Whether an assistive technology listens, as the host reads the desktop's accessibility bus: asked once
// at start and followed through the host's change events. Work done only for such listeners reads this.

import { createStore } from 'zustand/vanilla'

export interface AssistiveStatus {
  /** Something reads the accessible tree (the accessibility bus is on). */
  listening: boolean
  /** A screen reader runs. */
  screenReader: boolean
}

export interface AssistiveSource {
  status(): Promise<unknown>
  onChange(cb: (payload: unknown) => void): () => void
}

const nobody: AssistiveStatus = { listening: false, screenReader: false }

/** A malformed answer counts as nobody listening: the extra work is for listeners only. */
export function parseAssistiveStatus(payload: unknown): AssistiveStatus {
  if (typeof payload !== 'object' || payload === null) return nobody
  const { listening, screenReader } = payload as Record<string, unknown>
  return { listening: listening === true, screenReader: screenReader === true }
}

export function createAssistiveStore() {
  const store = createStore<AssistiveStatus>()(() => nobody)
  const set = (next: AssistiveStatus) => {
    const now = store.getState()
    if (now.listening !== next.listening || now.screenReader !== next.screenReader) store.setState(next)
  }
  return {
    getState: store.getState,
    subscribe: (listener: (next: AssistiveStatus, previous: AssistiveStatus) => void) =>
      store.subscribe(listener),
    /** Follows the host from now on; a change that arrives before the first answer wins over it. */
    follow(source: AssistiveSource): () => void {
      let changed = false
      const off = source.onChange((payload) => {
        changed = true
        set(parseAssistiveStatus(payload))
      })
      source.status().then(
        (payload) => {
          if (!changed) set(parseAssistiveStatus(payload))
        },
        () => {},
      )
      return off
    },
  }
}

export type AssistiveStore = ReturnType<typeof createAssistiveStore>
