// A fake data layer and host for the settings window's tests: stored texts in a map, every write and
// host request recorded, and the page's timers from the test's (fake) clock.

import type { ExportDocument } from '../../../engine/database/db'
import { createSettingsController, type SettingsDeps } from '../settingsController'

export interface FakeSettingsOptions {
  stored?: Record<string, string>
  geometry?: { menuBarHeight: number; notchWidth: number }
  loginItem?: boolean
  /**
   * Keys whose reads fail, or "geometry" / "login" (both login requests) / "setLogin" / "exportAll" /
   * "exportData" / "visibility" for those requests.
   */
  failing?: string[]
  now?: number
  /** The host's answer to frontmostVisibility; "all" when not given. */
  visibility?: string
}

export const exportDocument: ExportDocument = {
  exportedAt: '2026-12-14T22:30:00.000Z',
  tasks: [],
  sessions: [],
  settings: [{ key: 'hardBlock', value: '1' }],
}

export function fakeSettings(options: FakeSettingsOptions = {}) {
  const stored = new Map(Object.entries(options.stored ?? {}))
  const failing = new Set(options.failing ?? [])
  const writes: [string, string | null][] = []
  const host: string[] = []
  const fail = (what: string) => Promise.reject(new Error(`${what} failed`))

  const deps: SettingsDeps = {
    getSetting: (key) => (failing.has(key) ? fail(key) : Promise.resolve(stored.get(key) ?? null)),
    setSetting(key, value) {
      writes.push([key, value])
      if (value === null) stored.delete(key)
      else stored.set(key, value)
      return Promise.resolve()
    },
    exportAll: () => (failing.has('exportAll') ? fail('exportAll') : Promise.resolve(exportDocument)),
    getGeometry: () =>
      failing.has('geometry')
        ? fail('geometry')
        : Promise.resolve({
            ...(options.geometry ?? { menuBarHeight: 32, notchWidth: 185 }),
            hasNotch: false,
          }),
    getLoginItem: () => (failing.has('login') ? fail('login') : Promise.resolve(options.loginItem ?? false)),
    setLoginItem(on) {
      host.push(`setLoginItem ${on}`)
      return failing.has('login') || failing.has('setLogin') ? fail('login') : Promise.resolve()
    },
    exportData(filename, json) {
      host.push(`exportData ${filename} ${json}`)
      return failing.has('exportData') ? fail('exportData') : Promise.resolve(`/downloads/${filename}`)
    },
    frontmostVisibility: () =>
      failing.has('visibility') ? fail('visibility') : Promise.resolve(options.visibility ?? 'all'),
    now: () => options.now ?? Date.now(),
    setTimeout: (fn, ms) => setTimeout(fn, ms) as unknown as number,
    clearTimeout: (id) => clearTimeout(id),
  }
  return { deps, stored, writes, host, controller: createSettingsController(deps) }
}
