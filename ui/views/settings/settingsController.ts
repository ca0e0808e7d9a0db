// What the settings window shows and writes, without React: the values read once when the view
// opens, one write per user action (the slider and the text field wait for a pause), and the export.
// Every stored text is read and written by the settings registry's rules.

import { createStore } from 'zustand/vanilla'
import type { ExportDocument } from '../../engine/database/db'
import type { NotchGeometry } from '../../engine/host/notchClient'
import { defaultGeometry, type SizeKey } from '../../engine/notch/geometry'
import {
  notchHeightRange,
  notchWidthRange,
  readSetting,
  settings,
  type AmbientChoice,
} from '../../engine/settings'

export interface SettingsDeps {
  getSetting(key: string): Promise<string | null>
  /** null deletes the key. */
  setSetting(key: string, value: string | null): Promise<void>
  exportAll(): Promise<ExportDocument>
  getGeometry(): Promise<NotchGeometry>
  getLoginItem(): Promise<boolean>
  setLoginItem(on: boolean): Promise<void>
  exportData(filename: string, json: string): Promise<unknown>
  frontmostVisibility(): Promise<string>
  now(): number
  setTimeout(fn: () => void, ms: number): number
  clearTimeout(id: number): void
}

export interface SettingsState {
  dailyGoalMinutes: number
  ambient: AmbientChoice
  /** 0 to 1. */
  volume: number
  chimesEnabled: boolean
  launchAtLogin: boolean
  pushesEnabled: boolean
  blockedAppsText: string
  hardBlock: boolean
  measured: { menuBarHeight: number; notchWidth: number }
  widthOverride: number | null
  heightOverride: number | null
  exportConfirmed: boolean
  /** Why the last change of launch at login did not take; null when it did. */
  loginError: string | null
  /** How much of the application in front the desktop tells the focus guard. */
  frontVisibility: FrontVisibility
}

export type FrontVisibility = 'all' | 'x11-only' | 'none'

/** The host's answer; anything else, or no answer, is taken as "all" so no warning is shown on a guess. */
const readVisibility = (answer: unknown): FrontVisibility =>
  answer === 'x11-only' || answer === 'none' ? answer : 'all'

export const sizeBounds: Readonly<Record<SizeKey, { min: number; max: number; step: number }>> = {
  notchWidth: { ...notchWidthRange, step: 4 },
  notchHeight: { ...notchHeightRange, step: 1 },
}

export const GOAL_CHOICES = [60, 120, 180, 240] as const

export const VOLUME_WRITE_DELAY_MS = 120
export const BLOCKED_APPS_WRITE_DELAY_MS = 300
export const EXPORT_CONFIRMATION_MS = 2500

export const initialSettingsState: Readonly<SettingsState> = {
  dailyGoalMinutes: settings.dailyGoalMinutes.fallback,
  ambient: settings.ambientSound.fallback,
  volume: settings.soundVolume.fallback,
  chimesEnabled: settings.chimesEnabled.fallback,
  launchAtLogin: false,
  pushesEnabled: settings.pushesEnabled.fallback,
  blockedAppsText: settings.blockedApps.fallback,
  hardBlock: settings.hardBlock.fallback,
  measured: { menuBarHeight: defaultGeometry.menuBarHeight, notchWidth: defaultGeometry.notchWidth },
  widthOverride: null,
  heightOverride: null,
  exportConfirmed: false,
  loginError: null,
  frontVisibility: 'all',
}

export const loginErrors = {
  on: 'Couldn’t turn on launch at login.',
  off: 'Couldn’t turn off launch at login.',
} as const

/** The size the notch is drawn at: the override when there is one, else the measured one. */
export function shownSize(state: SettingsState, key: SizeKey): number {
  return key === 'notchWidth'
    ? (state.widthOverride ?? state.measured.notchWidth)
    : (state.heightOverride ?? state.measured.menuBarHeight)
}

/** The value a stepper press leads to, kept within the key's bounds. */
export function steppedSize(shown: number, key: SizeKey, direction: -1 | 1): number {
  const { min, max, step } = sizeBounds[key]
  return direction < 0 ? Math.max(min, shown - step) : Math.min(max, shown + step)
}

/** The export's file name, dated by the UTC day of `now`. */
export const exportFileName = (now: number) =>
  `ombrel-export-${new Date(now).toISOString().slice(0, 10)}.json`

type Field = Exclude<keyof SettingsState, 'exportConfirmed' | 'loginError' | 'frontVisibility'>

export function createSettingsController(deps: SettingsDeps) {
  const store = createStore<SettingsState>()(() => ({ ...initialSettingsState }))
  // A value the user changed before its read answered keeps the user's choice.
  const touched = new Set<Field>()
  const change = (patch: Partial<SettingsState>) => {
    for (const field of Object.keys(patch)) touched.add(field as Field)
    store.setState(patch)
  }
  const loaded = (field: Field, patch: Partial<SettingsState>) => {
    if (!touched.has(field)) store.setState(patch)
  }
  // A failed write is not reported: the view keeps what the user chose.
  const write = (key: string, value: string | null) => {
    deps.setSetting(key, value).catch(() => {})
  }
  const delayed = () => {
    let id: number | null = null
    return (fn: () => void, ms: number) => {
      if (id !== null) deps.clearTimeout(id)
      id = deps.setTimeout(() => {
        id = null
        fn()
      }, ms)
    }
  }
  const scheduleVolume = delayed()
  const scheduleBlockedApps = delayed()
  let confirmationTimer: number | null = null
  let loadStarted = false
  // Only the latest change of launch at login may report back.
  let loginRequests = 0

  const read = (key: string, field: Field, toPatch: (text: string | null) => Partial<SettingsState>) => {
    deps.getSetting(key).then(
      (text) => {
        loaded(field, toPatch(text))
      },
      () => {}, // a failed read leaves the initial value
    )
  }

  return {
    getState: store.getState,
    subscribe: store.subscribe,

    /** Reads every value once; later calls do nothing. */
    load(): void {
      if (loadStarted) return
      loadStarted = true
      const s = settings
      read(s.dailyGoalMinutes.key, 'dailyGoalMinutes', (t) => ({
        dailyGoalMinutes: readSetting(s.dailyGoalMinutes, t),
      }))
      read(s.ambientSound.key, 'ambient', (t) => ({ ambient: readSetting(s.ambientSound, t) }))
      read(s.soundVolume.key, 'volume', (t) => ({ volume: readSetting(s.soundVolume, t) }))
      read(s.chimesEnabled.key, 'chimesEnabled', (t) => ({ chimesEnabled: readSetting(s.chimesEnabled, t) }))
      deps.getLoginItem().then(
        (on) => loaded('launchAtLogin', { launchAtLogin: on }),
        () => {},
      )
      read(s.pushesEnabled.key, 'pushesEnabled', (t) => ({ pushesEnabled: readSetting(s.pushesEnabled, t) }))
      read(s.blockedApps.key, 'blockedAppsText', (t) => ({ blockedAppsText: readSetting(s.blockedApps, t) }))
      read(s.hardBlock.key, 'hardBlock', (t) => ({ hardBlock: readSetting(s.hardBlock, t) }))
      deps.getGeometry().then(
        (g) => loaded('measured', { measured: { menuBarHeight: g.menuBarHeight, notchWidth: g.notchWidth } }),
        () => {},
      )
      read(s.notchWidth.key, 'widthOverride', (t) => ({ widthOverride: s.notchWidth.read(t) }))
      read(s.notchHeight.key, 'heightOverride', (t) => ({ heightOverride: s.notchHeight.read(t) }))
      deps.frontmostVisibility().then(
        (answer) => store.setState({ frontVisibility: readVisibility(answer) }),
        () => {},
      )
    },

    setDailyGoal(minutes: number): void {
      change({ dailyGoalMinutes: minutes })
      write(settings.dailyGoalMinutes.key, settings.dailyGoalMinutes.write(minutes))
    },

    setAmbient(choice: AmbientChoice): void {
      change({ ambient: choice })
      write(settings.ambientSound.key, settings.ambientSound.write(choice))
    },

    /** The slider's value, 0 to 100; only the last value of a quick movement is written. */
    setVolumePercent(percent: number): void {
      const volume = percent / 100
      change({ volume })
      scheduleVolume(
        () => write(settings.soundVolume.key, settings.soundVolume.write(volume)),
        VOLUME_WRITE_DELAY_MS,
      )
    },

    setChimesEnabled(on: boolean): void {
      change({ chimesEnabled: on })
      write(settings.chimesEnabled.key, settings.chimesEnabled.write(on))
    },

    /** Shown at once; when the entry cannot be written, the switch shows what is there and why. */
    setLaunchAtLogin(on: boolean): void {
      const request = ++loginRequests
      change({ launchAtLogin: on, loginError: null })
      deps.setLoginItem(on).catch(async () => {
        const actual = await deps.getLoginItem().catch(() => !on)
        if (request !== loginRequests) return
        store.setState({ launchAtLogin: actual, loginError: on ? loginErrors.on : loginErrors.off })
      })
    },

    setPushesEnabled(on: boolean): void {
      change({ pushesEnabled: on })
      write(settings.pushesEnabled.key, settings.pushesEnabled.write(on))
    },

    setBlockedAppsText(text: string): void {
      change({ blockedAppsText: text })
      scheduleBlockedApps(
        () => write(settings.blockedApps.key, settings.blockedApps.write(text)),
        BLOCKED_APPS_WRITE_DELAY_MS,
      )
    },

    setHardBlock(on: boolean): void {
      change({ hardBlock: on })
      write(settings.hardBlock.key, settings.hardBlock.write(on))
    },

    step(key: SizeKey, direction: -1 | 1): void {
      const next = steppedSize(shownSize(store.getState(), key), key, direction)
      change(key === 'notchWidth' ? { widthOverride: next } : { heightOverride: next })
      write(key, settings[key].write(next))
    },

    resetSize(): void {
      change({ widthOverride: null, heightOverride: null })
      write(settings.notchWidth.key, null)
      write(settings.notchHeight.key, null)
    },

    /** Writes every table to Downloads; a failure shows nothing. */
    async exportData(): Promise<void> {
      try {
        const document = await deps.exportAll()
        await deps.exportData(exportFileName(deps.now()), JSON.stringify(document, null, 2))
      } catch {
        return
      }
      if (confirmationTimer !== null) deps.clearTimeout(confirmationTimer)
      store.setState({ exportConfirmed: true })
      confirmationTimer = deps.setTimeout(() => {
        confirmationTimer = null
        store.setState({ exportConfirmed: false })
      }, EXPORT_CONFIRMATION_MS)
    },
  }
}

export type SettingsController = ReturnType<typeof createSettingsController>
