// The window switch: every window loads the same page; the "window" query parameter picks which
// composition root builds it and which root view draws it.

import { MainRoot } from './MainRoot'
import { useCloseKeys } from './secondary/closeKeys'
import { WindowMoveContext } from './secondary/WindowChrome'
import { SettingsWindow } from './settings/SettingsWindow'
import { StatisticsWindow } from './statistics/StatisticsWindow'
import { composeMainWindow, type MainWindow } from './windows/mainWindow'
import type { PageDeps } from './windows/page'
import { composeSettingsWindow, type SettingsWindowRoot } from './windows/settingsWindow'
import { composeStatisticsWindow, type StatisticsWindowRoot } from './windows/statisticsWindow'

export type ComposedWindow = MainWindow | SettingsWindowRoot | StatisticsWindowRoot

/** Builds the window the query names; every other page, with or without a "window", is the notch. */
export function composeWindow(search: string, page: PageDeps): ComposedWindow {
  switch (new URLSearchParams(search).get('window')) {
    case 'settings':
      return composeSettingsWindow(page)
    case 'statistics':
      return composeStatisticsWindow(page)
    default:
      return composeMainWindow(page)
  }
}

// The page's own close: the host closes a window whose page asks, as for any other.
const closePage = () => globalThis.close()

export function WindowRoot({ window }: { window: ComposedWindow }) {
  if (window.kind === 'main') return <MainRoot main={window} />
  return <SecondaryRoot window={window} />
}

function SecondaryRoot({ window }: { window: SettingsWindowRoot | StatisticsWindowRoot }) {
  useCloseKeys(closePage)
  return (
    <WindowMoveContext.Provider value={window.bridge.workspace.startWindowDrag}>
      {window.kind === 'statistics' ? (
        <StatisticsWindow env={window.statistics} />
      ) : (
        <SettingsWindow controller={window.settings} />
      )}
    </WindowMoveContext.Provider>
  )
}
