// The settings window's composition root: its host clients, database layer and controller.

import { createSettingsController } from '../settings/settingsController'
import { pageTimers, type PageDeps } from './page'
import { composeSecondaryWindow } from './secondaryWindow'

export function composeSettingsWindow(page: PageDeps) {
  const window = composeSecondaryWindow('settings', 'Settings', page)
  const { bridge, data } = window
  const settings = createSettingsController({
    getSetting: data.db.getSetting,
    setSetting: data.db.setSetting,
    exportAll: data.db.exportAll,
    getGeometry: bridge.notch.getGeometry,
    getLoginItem: bridge.workspace.getLoginItem,
    setLoginItem: bridge.workspace.setLoginItem,
    exportData: bridge.workspace.exportData,
    frontmostVisibility: bridge.workspace.frontmostVisibility,
    now: page.now,
    ...pageTimers(page.win),
  })
  return { ...window, settings }
}

export type SettingsWindowRoot = ReturnType<typeof composeSettingsWindow>
