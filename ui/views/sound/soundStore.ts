// The user's sound choice, volume and chime switch as the main window sees them, kept in step
// with the engine. The stored texts are read and written by the settings registry's rules.

import { createStore } from 'zustand/vanilla'
import { readSetting, settings } from '../../engine/settings'
import type { SoundEngine } from './soundEngine'
import type { SoundChoice } from './soundChoices'

export interface SoundRecord {
  ambient: SoundChoice
  volume: number
  chimesEnabled: boolean
}

export interface SoundStoreDeps {
  engine: Pick<SoundEngine, 'applyVolume' | 'applyChimesEnabled'>
  getSetting: (key: string) => Promise<string | null>
  setSetting: (key: string, value: string | null) => Promise<unknown>
}

const { ambientSound, soundVolume, chimesEnabled } = settings

export function createSoundStore({ engine, getSetting, setSetting }: SoundStoreDeps) {
  const store = createStore<SoundRecord>()(() => ({
    ambient: ambientSound.fallback,
    volume: soundVolume.fallback,
    chimesEnabled: chimesEnabled.fallback,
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
      setSetting(ambientSound.key, ambientSound.write(value)).catch(() => {})
    },

    async load(): Promise<void> {
      const ticket = ++latestLoad
      const [ambientText, volumeText, chimesText] = await Promise.all([
        read(ambientSound.key),
        read(soundVolume.key),
        read(chimesEnabled.key),
      ])
      // Settings changed again while this read was on its way: the newer load applies.
      if (ticket !== latestLoad) return

      // A missing or unusable ambient or volume leaves the one held; the engine plays an unusable volume at
      // the default level.
      const current = store.getState()
      const volume = soundVolume.read(volumeText)
      const next: SoundRecord = {
        ambient: ambientSound.read(ambientText) ?? current.ambient,
        volume: volume ?? current.volume,
        chimesEnabled: readSetting(chimesEnabled, chimesText),
      }
      store.setState(next)
      engine.applyVolume(volume ?? soundVolume.fallback)
      engine.applyChimesEnabled(next.chimesEnabled)
    },
  }
}

export type SoundStore = ReturnType<typeof createSoundStore>
