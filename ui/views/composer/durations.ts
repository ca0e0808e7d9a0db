// The composer's duration choice: preset chips and a custom-minutes field.

import { isSessionMinutes, MAX_SESSION_MINUTES } from '../../engine/sessionMinutes'

export const PRESETS = [25, 45, 60, 90, 120] as const
export const BREAKS = [5, 10] as const
export const MAX_CUSTOM_MINUTES = MAX_SESSION_MINUTES

export const isPreset = (minutes: number) => (PRESETS as readonly number[]).includes(minutes)

export interface DurationChoice {
  minutes: number
  /** The custom field's text; the field is the selected item whenever it holds any. */
  custom: string
}

/** The choice for a duration picked elsewhere (last session, a task's estimate, a profile). */
export function choiceFor(minutes: number): DurationChoice {
  return { minutes, custom: isPreset(minutes) ? '' : String(minutes) }
}

/** Typing into the custom field: digits only, the first three kept; 1–600 becomes the selection. */
export function typeCustom(previous: DurationChoice, typed: string): DurationChoice {
  const custom = typed.replace(/[^0-9]/g, '').slice(0, 3)
  const n = Number(custom)
  const valid = custom !== '' && isSessionMinutes(n)
  return { minutes: valid ? n : previous.minutes, custom }
}

/** Which item carries the pill: the custom field, a preset, or nothing. */
export function selectedItem(choice: DurationChoice): number | 'custom' | null {
  if (choice.custom !== '') return 'custom'
  return isPreset(choice.minutes) ? choice.minutes : null
}
