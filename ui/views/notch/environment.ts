// Everything the notch view and its cards read and call outside themselves, in one injectable record.

import { createContext } from 'react'
import { bridge, type SecondaryWindow } from '../../engine/bridge'
import { storageStatus } from '../../engine/database/storageStatus'
import { taskStore, type TaskStore } from '../../engine/database/taskStore'
import { createGeometryReader, type GeometryReader } from '../../engine/geometry'
import { gestureStore, type GestureStore } from '../../engine/timer/gestureStore'
import { timerStore, type TimerStore } from '../../engine/timer/timerStore'
import { profileStore, type ProfileStore } from '../composer/profileStore'
import { createSoundStore, type SoundStore } from '../sound/soundStore'
import { soundEngine } from '../sound/soundEngine'
import type { PopupItem } from './contextMenu'
import type { NoticeSource } from './notices'
import { createStorageNotice } from './storageNotice'
import { surfaceStore, type SurfaceStore } from './surfaceStore'

export interface RemainingSource {
  subscribe(listener: () => void): () => void
  remainingMs(): number
}

export interface NotchHost {
  setZone(width: number, height: number): void
  releaseFocus(): void
  openWindow(kind: SecondaryWindow): void
  onNotchHover(cb: (inside: boolean) => void): () => void
  onWindowBlur(cb: () => void): () => void
  /** Shows a native menu at the pointer; the chosen item's id, or null. */
  showPopupMenu(items: PopupItem[]): Promise<string | null>
  quit(): void
  getTodayMs(): Promise<number>
  getSetting(key: string): Promise<string | null>
  setSetting(key: string, value: string | null): Promise<void>
}

export interface NotchEnvironment {
  surface: SurfaceStore
  timer: TimerStore
  gestures: Pick<GestureStore, 'trigger'>
  tasks: Pick<TaskStore, 'getState' | 'subscribe' | 'add' | 'toggle' | 'remove'>
  sound: Pick<SoundStore, 'getState' | 'subscribe' | 'setAmbient'>
  profiles: ProfileStore
  notices: NoticeSource
  geometry: Pick<GeometryReader, 'getState' | 'subscribe' | 'start'>
  host: NotchHost
  prefersReducedMotion(): boolean
  now(): number
}

const db = bridge.db

export const mainSoundStore: SoundStore = createSoundStore({
  engine: soundEngine,
  getSetting: (key) => db.getState(key),
  setSetting: (key, value) => db.setState(key, value),
})

export const mainGeometry: GeometryReader = createGeometryReader({
  getGeometry: bridge.getGeometry,
  getSetting: (key) => db.getState(key),
  onStateChanged: bridge.onStateChanged,
})

export const browserNotchEnvironment: NotchEnvironment = {
  surface: surfaceStore,
  timer: timerStore,
  gestures: gestureStore,
  tasks: taskStore,
  sound: mainSoundStore,
  profiles: profileStore,
  notices: createStorageNotice({
    status: storageStatus,
    collapse: () => surfaceStore.collapse(),
    setTimeout: (fn, ms) => window.setTimeout(fn, ms),
    clearTimeout: (id) => window.clearTimeout(id),
  }),
  geometry: mainGeometry,
  host: {
    setZone: bridge.setZone,
    releaseFocus: bridge.releaseFocus,
    openWindow: bridge.openWindow,
    onNotchHover: bridge.onNotchHover,
    onWindowBlur: bridge.onWindowBlur,
    showPopupMenu: bridge.showPopupMenu,
    quit: () => {
      bridge.quit().catch(() => {})
    },
    getTodayMs: () => bridge.getStats().then((stats) => stats.todayMs),
    getSetting: (key) => db.getState(key),
    setSetting: (key, value) => db.setState(key, value),
  },
  prefersReducedMotion: () => window.matchMedia?.('(prefers-reduced-motion: reduce)').matches === true,
  now: Date.now,
}

export const NotchEnvironmentContext = createContext<NotchEnvironment>(browserNotchEnvironment)
