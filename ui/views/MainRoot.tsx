import { useEffect } from 'react'
import { CompanionEnvironmentContext } from './companion/environment'
import { ComposerEnvironmentContext } from './composer/environment'
import { NotchEnvironmentContext } from './notch/environment'
import { NotchView } from './notch/NotchView'
import { useSessionTicker } from './timer/useSessionTicker'
import type { MainWindow } from './windows/mainWindow'

/** The notch window: the ticker runs so a session ends on time; the surface is drawn inside. */
export function MainRoot({ main }: { main: MainWindow }) {
  const ticker = useSessionTicker(main.startTicker)
  // Once the view is first shown: recovery, the lifecycle, the stores and the weekly review.
  useEffect(() => main.start(), [main])
  return (
    <CompanionEnvironmentContext.Provider value={main.companion}>
      <ComposerEnvironmentContext.Provider value={main.notch}>
        <NotchEnvironmentContext.Provider value={main.notch}>
          <div className="main-root" data-window="main">
            <NotchView ticker={ticker} />
          </div>
        </NotchEnvironmentContext.Provider>
      </ComposerEnvironmentContext.Provider>
    </CompanionEnvironmentContext.Provider>
  )
}
