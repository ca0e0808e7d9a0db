// The three chimes: short sine tones, each with its own exponential swell and decay, played
// straight to the output so they sound over any ambient fade.

import type { ChimeKind } from '../../engine/lifecycle/sessionEffects'
import { FLOOR, type AudioContextLike } from './audioGraph'

interface Tone {
  /** Seconds after now. */
  at: number
  frequency: number
  /** Peak level at volume 1. */
  peak: number
  /** Seconds from the tone's start to its peak, to its floor, and to its stop. */
  attack: number
  release: number
  stop: number
}

const bell = (at: number, frequency: number): Tone => ({
  at,
  frequency,
  peak: 0.05,
  attack: 0.02,
  release: 0.7,
  stop: 0.8,
})

const tones: Readonly<Record<ChimeKind, readonly Tone[]>> = {
  pause: [{ at: 0, frequency: 440, peak: 0.025, attack: 0.008, release: 0.12, stop: 0.15 }],
  start: [bell(0, 660)],
  complete: [bell(0, 660), bell(0.18, 990)],
}

/**
 * Schedules the chime on the audio clock; any kind but "pause" and "start" is the completion.
 * Answers how many seconds from now its last tone stops.
 */
export function playChimeTones(context: AudioContextLike, kind: string, volume: number): number {
  const chosen = kind === 'pause' || kind === 'start' ? tones[kind] : tones.complete
  for (const tone of chosen) {
    const begin = context.currentTime + tone.at
    const oscillator = context.createOscillator()
    const envelope = context.createGain()
    oscillator.type = 'sine'
    oscillator.frequency.value = tone.frequency
    envelope.gain.setValueAtTime(FLOOR, begin)
    envelope.gain.exponentialRampToValueAtTime(tone.peak * volume, begin + tone.attack)
    envelope.gain.exponentialRampToValueAtTime(FLOOR, begin + tone.release)
    oscillator.connect(envelope)
    envelope.connect(context.destination)
    oscillator.onended = () => {
      oscillator.disconnect()
      envelope.disconnect()
    }
    oscillator.start(begin)
    oscillator.stop(begin + tone.stop)
  }
  return Math.max(...chosen.map((tone) => tone.at + tone.stop))
}
