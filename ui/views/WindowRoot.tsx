// The window switch: every window loads the same page; the "window" query parameter picks which
// composition root builds it and which root view draws it.

import { MainRoot } from './MainRoot'
import { PlaceholderRoot } from './PlaceholderRoot'
import { SettingsWindow } from './settings/SettingsWindow'
import { composeMainWindow, type MainWindow } from './windows/mainWindow'
import type { PageDeps } from './windows/page'
import {
  composeSettingsWindow,
  composeStatisticsWindow,
  type SecondaryWindow,
} from './windows/secondaryWindows'

export type ComposedWindow = MainWindow | SecondaryWindow

/** Builds the window the query names, or null for a kind this page does not know. */
export function composeWindow(search: string, page: PageDeps): ComposedWindow | null {
  switch (new URLSearchParams(search).get('window')) {
    case null:
    case 'main':
      return composeMainWindow(page)
    case 'settings':
      return composeSettingsWindow(page)
    case 'statistics':
      return composeStatisticsWindow(page)
    default:
      return null
  }
}

export function WindowRoot({ window }: { window: ComposedWindow | null }) {
  if (window === null) return null
  if (window.kind === 'main') return <MainRoot main={window} />
  if (window.kind === 'settings') return <SettingsWindow controller={window.settings} />
  return <PlaceholderRoot title={window.title} />
}
