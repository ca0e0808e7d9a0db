// Every settings key the program stores, with its stored format, what a reader assumes when the
// row is absent, and which stored texts count as absent. Readers never throw: a value of the
// wrong shape reads as absent.

import { isSessionMinutes } from './sessionMinutes'

export const settingKeys = [
  'activeSession',
  'lastDurationMinutes',
  'dailyGoalMinutes',
  'ambientSound',
  'soundVolume',
  'chimesEnabled',
  'pushesEnabled',
  'blockedApps',
  'hardBlock',
  'notchWidth',
  'notchHeight',
  'seenFirstRunHint',
  'lastWeeklyReview',
  'focusProfiles',
] as const

export type SettingKey = (typeof settingKeys)[number]

export const ambientChoices = ['none', 'rain', 'ocean', 'wind', 'fire', 'noise'] as const
export type AmbientChoice = (typeof ambientChoices)[number]

export interface Setting<T, F = T> {
  readonly key: SettingKey
  /** What a reader assumes when the row is absent or its value counts as absent. */
  readonly fallback: F
  /** The value, or null when the stored text (null: no row) counts as absent. */
  read(text: string | null): T | null
  /** The text to store, or null to delete the row. */
  write(value: T): string | null
}

/** The stored value, or the key's fallback when it counts as absent. */
export function readSetting<T, F>(setting: Setting<T, F>, text: string | null): T | F {
  return setting.read(text) ?? setting.fallback
}

/** A finite number, or null for absent, blank or non-numeric text. */
export function readNumber(text: string | null): number | null {
  if (text === null || text.trim() === '') return null
  const n = Number(text)
  return Number.isFinite(n) ? n : null
}

/** A stored number within [min, max], or null (absent, not a number, out of range). */
const inRange = (min: number, max: number) => (text: string | null) => {
  const n = readNumber(text)
  return n !== null && n >= min && n <= max ? n : null
}

// The notch's drawn size, in points, as the settings window's steppers bound it.
export const notchWidthRange = { min: 120, max: 300 } as const
export const notchHeightRange = { min: 24, max: 64 } as const
// A goal beyond a whole day cannot be met, and one of thousands of hours reads as nonsense.
export const MAX_DAILY_GOAL_MINUTES = 24 * 60

const positiveGoal = (text: string | null) => {
  const n = inRange(0, MAX_DAILY_GOAL_MINUTES)(text)
  return n !== null && n > 0 ? n : null
}
// Shortest decimal text that reads back as the same number (120, 0.37).
const numberText = (n: number) => String(n)
const nonEmpty = (text: string | null) => (text === null || text === '' ? null : text)
// A present flag is on only when it is exactly "1".
const flag = (text: string | null) => (text === null ? null : text === '1')
const flagText = (on: boolean) => (on ? '1' : '0')

const setting = <T, F = T>(s: Setting<T, F>) => s

export const settings = {
  activeSession: setting<string, null>({
    key: 'activeSession',
    fallback: null,
    read: nonEmpty,
    write: (v) => v,
  }),
  lastDurationMinutes: setting({
    key: 'lastDurationMinutes',
    fallback: 25,
    read: (text) => {
      const n = readNumber(text)
      return n !== null && isSessionMinutes(n) ? n : null
    },
    write: numberText,
  }),
  dailyGoalMinutes: setting({
    key: 'dailyGoalMinutes',
    fallback: 120,
    read: positiveGoal,
    write: numberText,
  }),
  ambientSound: setting<AmbientChoice>({
    key: 'ambientSound',
    fallback: 'none',
    read: (text) =>
      (ambientChoices as readonly string[]).includes(text ?? '') ? (text as AmbientChoice) : null,
    write: (v) => v,
  }),
  soundVolume: setting({
    key: 'soundVolume',
    fallback: 0.8,
    read: inRange(0, 1),
    write: numberText,
  }),
  chimesEnabled: setting({ key: 'chimesEnabled', fallback: true, read: flag, write: flagText }),
  pushesEnabled: setting({ key: 'pushesEnabled', fallback: true, read: flag, write: flagText }),
  /** The names as typed, comma-separated; a blank text deletes the key. */
  blockedApps: setting({
    key: 'blockedApps',
    fallback: '',
    read: (text) => text,
    write: (v) => (v.trim() === '' ? null : v.trim()),
  }),
  hardBlock: setting({ key: 'hardBlock', fallback: false, read: flag, write: flagText }),
  /** Absent: the measured notch width is used. */
  notchWidth: setting<number, null>({
    key: 'notchWidth',
    fallback: null,
    read: inRange(notchWidthRange.min, notchWidthRange.max),
    write: numberText,
  }),
  /** Absent: the measured menu-bar height is used. */
  notchHeight: setting<number, null>({
    key: 'notchHeight',
    fallback: null,
    read: inRange(notchHeightRange.min, notchHeightRange.max),
    write: numberText,
  }),
  seenFirstRunHint: setting({
    key: 'seenFirstRunHint',
    fallback: false,
    read: (text) => (nonEmpty(text) === null ? null : true),
    write: (seen) => (seen ? '1' : null),
  }),
  /** ISO week key such as 2026-W5. */
  lastWeeklyReview: setting<string, null>({
    key: 'lastWeeklyReview',
    fallback: null,
    read: nonEmpty,
    write: (v) => v,
  }),
  /** The stored JSON array, its elements taken as they are; an empty list deletes the key. */
  focusProfiles: setting<unknown[]>({
    key: 'focusProfiles',
    fallback: [],
    read: (text) => {
      if (text === null) return null
      try {
        const parsed: unknown = JSON.parse(text)
        return Array.isArray(parsed) ? parsed : null
      } catch {
        return null
      }
    },
    write: (list) => (list.length === 0 ? null : JSON.stringify(list)),
  }),
} satisfies Record<SettingKey, { key: SettingKey }>

/** "blockedApps" as a list: split at commas, each name trimmed and lower-cased, empty names dropped. */
export function parseBlockedApps(text: string | null): string[] {
  if (text === null || text === '') return []
  return text
    .split(',')
    .map((name) => name.trim().toLowerCase())
    .filter((name) => name !== '')
}
