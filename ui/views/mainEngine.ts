// The main window's focus engine wired to this page: the timer, the database, the sound engine and
// the host events. The notch view passes in the stores it shares with the engine.

import { bridge, type PushPayload } from '../engine/bridge'
import { taskStore } from '../engine/database/taskStore'
import { startMainWindow } from '../engine/lifecycle/mainStart'
import { createSessionEffects } from '../engine/lifecycle/sessionEffects'
import { createSessionPersistence } from '../engine/lifecycle/sessionPersistence'
import { runWeeklyReview } from '../engine/lifecycle/weeklyReview'
import { timerStore } from '../engine/timer/timerStore'
import { soundEngine } from './sound/soundEngine'
import { createSoundStore, type SoundStore } from './sound/soundStore'

type Step = () => Promise<unknown> | void

/** What other parts of the main window bring to its start. */
export interface MainParts {
  /** The window's sound settings; one is made here when none is given. */
  sound?: Pick<SoundStore, 'getState' | 'load'>
  surface?: { expand(): void }
  notices?: { loadEnabled: Step; show(notice: PushPayload): void }
  profiles?: { load: Step }
}

const ownSoundStore = () =>
  createSoundStore({
    engine: soundEngine,
    getSetting: (key) => bridge.db.getState(key),
    setSetting: (key, value) => bridge.db.setState(key, value),
  })

let sound: Pick<SoundStore, 'getState' | 'load'> | undefined
let surface: MainParts['surface']
const expandSurface = () => surface?.expand()

// One of each per page: their start runs at most once, however often the root mounts.
const persistence = createSessionPersistence({
  timer: timerStore,
  db: bridge.db,
  recentSessions: bridge.getRecentSessions,
  now: Date.now,
  onPowerSuspend: bridge.onPowerSuspend,
  onPowerResume: bridge.onPowerResume,
  expandSurface,
})

const effects = createSessionEffects({
  timer: timerStore,
  sound: soundEngine,
  ambient: () => sound?.getState().ambient ?? 'none',
  notify: bridge.notify,
  trayStatus: bridge.trayStatus,
  onTrayCommand: bridge.onTrayCommand,
  expandSurface,
})

/** Starts the main window's engine; returns the teardown of the root's own listeners. */
export function startMainEngine(parts: MainParts = {}): () => void {
  sound = parts.sound ?? sound ?? ownSoundStore()
  surface = parts.surface
  // A page driven by WebDriver (end-to-end tests) may drive the timer as the views would.
  if (navigator.webdriver) (window as unknown as { __ombrelTimer?: typeof timerStore }).__ombrelTimer = timerStore
  return startMainWindow({
    persistence,
    effects,
    tasks: taskStore,
    sound,
    ...(parts.notices ? { notices: parts.notices } : {}),
    ...(parts.profiles ? { profiles: parts.profiles } : {}),
    weeklyReview: () =>
      runWeeklyReview({
        now: Date.now,
        getState: bridge.db.getState,
        setState: bridge.db.setState,
        getStats: bridge.getStats,
        notify: bridge.notify,
      }),
    onPush: bridge.onPush,
    onStateChanged: bridge.onStateChanged,
  })
}
