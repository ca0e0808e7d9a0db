// Whether the screen has a camera notch: asked of the host once per window run, shared by every
// companion of the window, and false until the answer comes (or if it never does).

export interface NotchPresence {
  hasNotch(): boolean
  subscribe(listener: () => void): () => void
}

export function createNotchPresence(ask: () => Promise<{ hasNotch: boolean }>): NotchPresence {
  let value = false
  let asked = false
  const listeners = new Set<() => void>()
  return {
    hasNotch() {
      if (!asked) {
        asked = true
        ask().then(
          (geometry) => {
            if (geometry.hasNotch !== true) return
            value = true
            for (const listener of [...listeners]) listener()
          },
          () => {},
        )
      }
      return value
    },
    subscribe(listener) {
      listeners.add(listener)
      return () => listeners.delete(listener)
    },
  }
}
