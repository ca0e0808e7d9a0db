// A notch environment for view tests: fresh stores, an in-memory task table and a recording host.

import { createStore } from 'zustand/vanilla'
import type { Task } from '../../engine/database/db'
import { createTaskStore } from '../../engine/database/taskStore'
import { createGestureStore } from '../../engine/timer/gestureStore'
import { createTimerStore } from '../../engine/timer/timerStore'
import { createProfileStore } from '../composer/profileStore'
import type { SoundChoice } from '../sound/soundChoices'
import type { NotchEnvironment } from './environment'
import { noNotices } from './notices'
import { createSurfaceStore } from './surfaceStore'
import { pageDrawnWings } from './restingWings'

export function createTestNotchEnvironment({
  hour = 10,
  reducedMotion = true,
  settings = {} as Record<string, string>,
} = {}) {
  const now = () => new Date(2025, 0, 6, hour).getTime() + (Date.now() % 1000)
  const calls: string[] = []
  const values = new Map(Object.entries(settings))
  let nextId = 1
  const rows: Task[] = []
  const tasks = createTaskStore({
    listTasks: async () => rows,
    createTask: async (title, estimatedMinutes) => {
      const task = {
        id: nextId++,
        title,
        completed: false,
        estimatedMinutes: estimatedMinutes ?? null,
        note: null,
        createdAt: 0,
      }
      rows.unshift(task)
      return task
    },
    toggleTask: async () => {},
    deleteTask: async () => {},
  })
  const soundState = createStore<{ ambient: SoundChoice; volume: number; chimesEnabled: boolean }>()(() => ({
    ambient: 'none',
    volume: 0.8,
    chimesEnabled: true,
  }))
  const hover = new Set<(inside: boolean) => void>()
  const blur = new Set<() => void>()
  const timer = createTimerStore(() => Date.now())
  const gestures = createGestureStore()
  const setSetting = async (key: string, value: string | null) => {
    if (value === null) values.delete(key)
    else values.set(key, value)
  }
  const geometry = { notchWidth: 190, menuBarHeight: 38, hasNotch: false }
  const env: NotchEnvironment = {
    surface: createSurfaceStore(),
    timer,
    gestures,
    tasks,
    sound: {
      getState: soundState.getState,
      subscribe: soundState.subscribe,
      setAmbient: (ambient) => soundState.setState({ ambient }),
    },
    profiles: createProfileStore({ getSetting: async (key) => values.get(key) ?? null, setSetting }),
    notices: noNotices,
    geometry: {
      getState: () => geometry,
      subscribe: () => () => {},
      start: () => () => {},
    },
    wings: pageDrawnWings,
    host: {
      setZone: (w, h) => calls.push(`setZone ${w}x${h}`),
      releaseFocus: () => calls.push('releaseFocus'),
      openWindow: (kind) => calls.push(`open ${kind}`),
      onNotchHover: (cb) => (hover.add(cb), () => hover.delete(cb)),
      onWindowBlur: (cb) => (blur.add(cb), () => blur.delete(cb)),
      showPopupMenu: async () => null,
      quit: () => calls.push('quit'),
      restartToUpdate: () => calls.push('restartToUpdate'),
      getTodayMs: async () => 0,
      getSetting: async (key) => values.get(key) ?? null,
      setSetting,
    },
    prefersReducedMotion: () => reducedMotion,
    now,
  }
  return {
    env,
    calls,
    values,
    rows,
    hover: (inside: boolean) => hover.forEach((cb) => cb(inside)),
    blur: () => blur.forEach((cb) => cb()),
  }
}
