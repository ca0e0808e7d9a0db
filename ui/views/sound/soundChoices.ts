// The ambient choices in display order, with where each comes from and how loud its loop plays.

import fireUrl from '../../assets/fire.m4a'
import oceanUrl from '../../assets/ocean.m4a'
import rainUrl from '../../assets/rain.m4a'
import windUrl from '../../assets/wind.m4a'
import { ambientChoices, type AmbientChoice } from '../../engine/settings'

/** The choices are the settings registry's; this file adds how each is shown and played. */
export type SoundChoice = AmbientChoice
export type RecordedKind = 'rain' | 'ocean' | 'wind' | 'fire'

export interface SoundChoiceEntry {
  value: SoundChoice
  label: string
}

export const soundChoices: readonly SoundChoiceEntry[] = [
  { value: 'none', label: 'Silent' },
  { value: 'rain', label: 'Rain' },
  { value: 'ocean', label: 'Ocean' },
  { value: 'wind', label: 'Wind' },
  { value: 'fire', label: 'Fire' },
  { value: 'noise', label: 'Noise' },
]

/** The recorded loops: the asset build gives each file its hashed URL. */
export const recordings: Readonly<Record<RecordedKind, { url: string; loopGain: number }>> = {
  rain: { url: rainUrl, loopGain: 0.35 },
  ocean: { url: oceanUrl, loopGain: 0.35 },
  wind: { url: windUrl, loopGain: 0.3 },
  fire: { url: fireUrl, loopGain: 0.4 },
}

export const NOISE_LOOP_GAIN = 0.12

export function isSoundChoice(value: unknown): value is SoundChoice {
  return (ambientChoices as readonly unknown[]).includes(value)
}

export function isRecordedKind(value: string): value is RecordedKind {
  return Object.hasOwn(recordings, value)
}
