// The notch window's composition root: its host clients, database layer, stores, sound, ticker and
// focus engine are made here, once per page, and handed down to the views through their
// environments. Nothing is started until `start` (the root view's first showing).

import { createBridge } from '../../engine/host/bridge'
import { createDataLayer } from '../../engine/database/dataLayer'
import { createTaskStore } from '../../engine/database/taskStore'
import { createGeometryReader } from '../../engine/notch/geometry'
import { startFocusGuard } from '../../engine/guard/focusGuard'
import { startMainWindow } from '../../engine/lifecycle/mainStart'
import { createSessionEffects } from '../../engine/lifecycle/sessionEffects'
import { createSessionPersistence } from '../../engine/lifecycle/sessionPersistence'
import { runWeeklyReview } from '../../engine/lifecycle/weeklyReview'
import { createNoticeStore } from '../../engine/notices/noticeStore'
import { createAssistiveStore } from '../../engine/assistive/assistiveStore'
import { createGestureStore } from '../../engine/timer/gestureStore'
import { startSessionTicker, type SessionTicker } from '../../engine/timer/sessionTicker'
import { createTimerStore } from '../../engine/timer/timerStore'
import { createProfileStore } from '../composer/profileStore'
import type { NotchEnvironment } from '../notch/environment'
import { expandOverStorageNotice, followStorageStatus } from '../notch/storageNotice'
import { createSurfaceStore } from '../../engine/notch/surfaceStore'
import { createRestingWings } from '../notch/restingWings'
import { createSoundEngine } from '../sound/soundEngine'
import { createSoundStore } from '../sound/soundStore'
import {
  driverBridge,
  exposeToDriver,
  pageCompanion,
  pageTimers,
  prefersReducedMotion,
  type PageDeps,
} from './page'

export function composeMainWindow({ transport, win, now }: PageDeps) {
  const bridge = createBridge(transport)
  const { notch: host, tray, storage, workspace } = bridge
  const data = createDataLayer(storage, now)
  const { db } = data
  const { getSetting, setSetting } = db
  const timers = pageTimers(win)

  const timer = createTimerStore(now)
  const gestures = createGestureStore()
  const surface = createSurfaceStore()
  const assistive = createAssistiveStore()
  const tasks = createTaskStore(db)
  const profiles = createProfileStore({ getSetting, setSetting })
  const soundEngine = createSoundEngine({ ambient: bridge.sound })
  const sound = createSoundStore({ engine: soundEngine, getSetting, setSetting })
  const notices = createNoticeStore({
    getSetting,
    jump: () => gestures.trigger('jumpPush'),
    expand: () => surface.expand(),
    collapse: () => surface.collapse(),
    now,
    ...timers,
  })
  followStorageStatus({ status: data.status, notices, surface })
  const geometry = createGeometryReader({
    getGeometry: host.getGeometry,
    getSetting,
    onStateChanged: storage.onStateChanged,
  })

  // Timers planned on the wall clock are stale once it is set, or after a sleep.
  const onClockMoved = (cb: () => void) => {
    const offSet = workspace.onClockSet(cb)
    const offResume = workspace.onPowerResume(cb)
    return () => {
      offSet()
      offResume()
    }
  }

  const wings = createRestingWings({
    playable: host.wingsPlayable,
    play: host.playWings,
    onHorizon: host.onWingsHorizon,
    timer,
    random: Math.random,
    now,
    // Two frames for the page to render and present, and a margin for the compositor to show it.
    afterShown: (fn) => {
      let timer = 0
      let frame = win.requestAnimationFrame(() => {
        frame = win.requestAnimationFrame(() => {
          timer = win.setTimeout(fn, 50)
        })
      })
      return () => {
        win.cancelAnimationFrame(frame)
        win.clearTimeout(timer)
      }
    },
    ...timers,
    onClockMoved,
  })

  const notch: NotchEnvironment = {
    surface,
    timer,
    gestures,
    tasks,
    sound,
    profiles,
    notices,
    geometry,
    wings,
    assistive,
    host: {
      setZone: host.setZone,
      setHintBox: host.setHintBox,
      takeFocus: host.takeFocus,
      releaseFocus: host.releaseFocus,
      openWindow: workspace.openWindow,
      onNotchHover: host.onNotchHover,
      onWindowBlur: host.onWindowBlur,
      showPopupMenu: host.showPopupMenu,
      quit: () => {
        host.quit().catch(() => {})
      },
      restartToUpdate: () => {
        workspace.restartToUpdate().catch(() => {})
      },
      getUpdateState: tray.getUpdateState,
      chooseUpdateEntry: (id) => {
        tray.chooseUpdateEntry(id).catch(() => {})
      },
      getTodayMs: () => data.getStats().then((stats) => stats.todayMs),
      getSetting,
      setSetting,
    },
    timers,
    prefersReducedMotion: () => prefersReducedMotion(win),
    now,
  }

  const companion = pageCompanion(win, { timer, gestures, surface }, host.getGeometry)

  // Their start runs at most once per page, however often the root view mounts.
  const persistence = createSessionPersistence({
    timer,
    db,
    recentSessions: data.getRecentSessions,
    now,
    elapsed: () => win.performance.now(),
    onPowerSuspend: workspace.onPowerSuspend,
    onPowerResume: workspace.onPowerResume,
    readyForSleep: workspace.readyForSleep,
    expandSurface: surface.expand,
    onWritesWaiting: data.status.reportWrites,
  })
  const effects = createSessionEffects({
    timer,
    sound: soundEngine,
    ambient: () => sound.getState().ambient,
    notify: workspace.notify,
    trayStatus: tray.trayStatus,
    onTrayCommand: tray.onTrayCommand,
    expandSurface: expandOverStorageNotice({ notices, surface }),
  })

  return {
    kind: 'main' as const,
    bridge,
    data,
    notch,
    companion,

    /** The ticker on the wall clock and the page's timers; the root view runs it while mounted. */
    startTicker: (): SessionTicker =>
      startSessionTicker({
        timer,
        gestures,
        notify: workspace.notify,
        now,
        setInterval: (fn, ms) => win.setInterval(fn, ms),
        clearInterval: (id) => win.clearInterval(id),
        ...timers,
        // While the host plays the countdown, the page samples only when it has something to do.
        quiet: wings,
        onClockMoved,
      }),

    /** Recovery, the lifecycle, the stores and the weekly review; returns the teardown of the root's listeners. */
    start(): () => void {
      // A driven page may move the timer as the views would.
      exposeToDriver(win, '__ombrelTimer', timer)
      exposeToDriver(win, '__ombrelWings', wings)
      const stopRoot = startMainWindow({
        persistence,
        effects,
        tasks,
        sound,
        notices,
        profiles,
        weeklyReview: () =>
          runWeeklyReview({
            now,
            getSetting,
            setSetting,
            getStats: data.getStats,
            notify: workspace.notify,
          }),
        onPush: workspace.onPush,
        onStateChanged: storage.onStateChanged,
      })
      const stopGuard = startFocusGuard({
        timer,
        getSetting,
        onStateChanged: storage.onStateChanged,
        frontmostApp: workspace.frontmostApp,
        onFrontmostChanged: workspace.onFrontmostChanged,
        hideFrontmostApp: workspace.hideFrontmostApp,
        showNotice: notices.show,
        now,
        ...timers,
      })
      const stopAssistive = assistive.follow(workspace.assistive)
      return () => {
        stopRoot()
        stopGuard()
        stopAssistive()
      }
    },

    driverBridge: () => driverBridge(bridge, data),
  }
}

export type MainWindow = ReturnType<typeof composeMainWindow>
