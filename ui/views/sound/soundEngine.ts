// Plays the ambient loops and the chimes of this window. It decides nothing about when: the
// session lifecycle calls it on changes of the timer.
//
// The loops play in the host, which mixes them with their fades into one stream with large
// buffers: one message per change. Web Audio plays only the short chimes, since its output here
// wakes its threads some 1,400 times a second for as long as its context runs.

import type { AudioContextLike } from './audioGraph'
import { playChimeTones } from './chimes'
import { isRecordedKind, NOISE_LOOP_GAIN, recordings } from './soundChoices'

// After the last tone stops, before the context is put to sleep.
const CHIME_TAIL_MS = 200

/** The host's ambient player; it keeps the fades, the generation rule and the decoded loop. */
export interface AmbientHost {
  playAmbient(kind: string, gain: number, volume: number): void
  stopAmbient(): void
  setAmbientVolume(volume: number): void
}

export interface SoundEngineDeps {
  createContext: () => AudioContextLike
  ambient: AmbientHost
  setTimeout: (run: () => void, ms: number) => unknown
}

const browserDeps: Omit<SoundEngineDeps, 'ambient'> = {
  createContext: () => new AudioContext(),
  setTimeout: (run, ms) => globalThis.setTimeout(run, ms),
}

const clamp01 = (value: number) => (Number.isNaN(value) ? 0 : Math.min(1, Math.max(0, value)))

/** The loop gain of an ambient the host can play; null for "none" and unknown values. */
function loopGainOf(value: string): number | null {
  if (value === 'noise') return NOISE_LOOP_GAIN
  return isRecordedKind(value) ? recordings[value].loopGain : null
}

export function createSoundEngine(overrides: Partial<SoundEngineDeps> & Pick<SoundEngineDeps, 'ambient'>) {
  const deps: SoundEngineDeps = { ...browserDeps, ...overrides }
  let context: AudioContextLike | null = null
  // Whether the host has an ambient playing or fading in; a stop or a new volume is sent only then.
  let ambientOn = false
  let volume = 1
  let chimesOn = true
  let chimesSounding = 0

  /** The audio context, created on first use; asked to run, never awaited. */
  const audio = (): AudioContextLike | null => {
    try {
      context ??= deps.createContext()
      context.resume().catch(() => {})
    } catch {
      // Without audio there is nothing to play; the calls stay harmless.
    }
    return context
  }

  /**
   * A running context keeps the audio device's thread pulling silence for ever (a few percent of a
   * core): once no chime sounds, it sleeps until the next chime resumes it.
   */
  const suspendIfSilent = () => {
    if (context === null || chimesSounding > 0) return
    context.suspend().catch(() => {})
  }

  const stopAmbient = (): void => {
    if (!ambientOn) return
    ambientOn = false
    deps.ambient.stopAmbient()
  }

  const playAmbient = (value: string): void => {
    const gain = loopGainOf(value)
    if (gain === null) {
      // "none", and a value nothing plays: what played fades out.
      stopAmbient()
      return
    }
    // The host stops what plays (with its fade-out) before it fades this one in.
    ambientOn = true
    deps.ambient.playAmbient(value, gain, volume)
  }

  const applyVolume = (value: number): void => {
    volume = clamp01(value)
    if (ambientOn) deps.ambient.setAmbientVolume(volume)
  }

  const playChime = (kind: string): void => {
    if (!chimesOn || !(volume > 0)) return
    const ctx = audio()
    if (ctx === null) return
    const seconds = playChimeTones(ctx, kind, volume)
    chimesSounding++
    deps.setTimeout(
      () => {
        chimesSounding--
        suspendIfSilent()
      },
      seconds * 1000 + CHIME_TAIL_MS,
    )
  }

  return {
    playAmbient,
    stopAmbient,
    playChime,
    applyVolume,
    applyChimesEnabled: (on: boolean): void => {
      chimesOn = on
    },
  }
}

export type SoundEngine = ReturnType<typeof createSoundEngine>
