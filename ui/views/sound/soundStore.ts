// The user's sound choice, volume and chime switch as the main window sees them, kept in step
// with the engine.

import { createStore } from 'zustand/vanilla'
import type { SoundEngine } from './soundEngine'
import { isSoundChoice, type SoundChoice } from './soundChoices'

export interface SoundRecord {
  ambient: SoundChoice
  volume: number
  chimesEnabled: boolean
}

export const soundKeys = {
  ambient: 'ambientSound',
  volume: 'soundVolume',
  chimes: 'chimesEnabled',
} as const

const DEFAULT_VOLUME = 0.8

export interface SoundStoreDeps {
  engine: Pick<SoundEngine, 'applyVolume' | 'applyChimesEnabled'>
  getSetting: (key: string) => Promise<string | null>
  setSetting: (key: string, value: string) => Promise<unknown>
}

/** A stored volume counts only as a plain decimal number from 0 to 1. */
function parseVolume(text: string | null): number | null {
  if (text === null || !/^(\d+\.?\d*|\.\d+)$/.test(text)) return null
  const value = Number(text)
  return value <= 1 ? value : null
}

export function createSoundStore({ engine, getSetting, setSetting }: SoundStoreDeps) {
  const store = createStore<SoundRecord>()(() => ({
    ambient: 'none',
    volume: DEFAULT_VOLUME,
    chimesEnabled: true,
  }))
  // A read that fails counts as a missing value, like any other unusable one.
  const read = (key: string) => getSetting(key).catch(() => null)
  let latestLoad = 0

  return {
    getState: store.getState,
    subscribe: store.subscribe,

    /** Remembers the choice for the next start or resume; what plays now goes on. */
    setAmbient(value: SoundChoice): void {
      store.setState({ ambient: value })
      setSetting(soundKeys.ambient, value).catch(() => {})
    },

    async load(): Promise<void> {
      const ticket = ++latestLoad
      const [ambient, volumeText, chimesText] = await Promise.all([
        read(soundKeys.ambient),
        read(soundKeys.volume),
        read(soundKeys.chimes),
      ])
      // Settings changed again while this read was on its way: the newer load applies.
      if (ticket !== latestLoad) return

      const volume = parseVolume(volumeText)
      const chimesEnabled = chimesText === null || chimesText === '1'
      const next: Partial<SoundRecord> = { chimesEnabled }
      if (isSoundChoice(ambient)) next.ambient = ambient
      if (volume !== null) next.volume = volume
      store.setState(next)
      engine.applyVolume(volume ?? DEFAULT_VOLUME)
      engine.applyChimesEnabled(chimesEnabled)
    },
  }
}

export type SoundStore = ReturnType<typeof createSoundStore>
