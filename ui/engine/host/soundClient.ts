// The ambient loop, played by the host: one message per change (a start, a stop, a new volume).

import { commands } from '../wireNames'
import type { HostChannel } from './channel'

export function createSoundClient({ fire }: HostChannel) {
  return {
    playAmbient: (kind: string, gain: number, volume: number): void =>
      fire(commands.playAmbient, { kind, gain, volume }),
    stopAmbient: (): void => fire(commands.stopAmbient, {}),
    setAmbientVolume: (volume: number): void => fire(commands.setAmbientVolume, { volume }),
  }
}

export type SoundClient = ReturnType<typeof createSoundClient>
