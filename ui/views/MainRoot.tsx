import { useEffect } from 'react'
import { startMainEngine } from './mainEngine'
import { profileStore } from './composer/profileStore'
import { mainSoundStore } from './notch/environment'
import { NotchView } from './notch/NotchView'
import { surfaceStore } from './notch/surfaceStore'
import { useSessionTicker } from './timer/useSessionTicker'

/** The notch window: the ticker runs so a session ends on time; the surface is drawn inside. */
export function MainRoot() {
  const ticker = useSessionTicker()
  // Once the view is first shown: recovery, the lifecycle, the stores and the weekly review.
  useEffect(() => startMainEngine({ sound: mainSoundStore, surface: surfaceStore, profiles: profileStore }), [])
  return (
    <div className="main-root" data-window="main">
      <NotchView ticker={ticker} />
    </div>
  )
}
