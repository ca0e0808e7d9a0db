// A composer environment for card tests: fresh stores, an in-memory task table and settings kept in a map.

import { createStore } from 'zustand/vanilla'
import type { Task } from '../../../engine/database/db'
import { createTaskStore } from '../../../engine/database/taskStore'
import { createSurfaceStore } from '../../../engine/notch/surfaceStore'
import { createGestureStore } from '../../../engine/timer/gestureStore'
import { createTimerStore } from '../../../engine/timer/timerStore'
import type { SoundChoice } from '../../sound/soundChoices'
import type { ComposerEnvironment } from '../environment'
import { createProfileStore } from '../profileStore'

export function createTestComposerEnvironment({ hour = 10, settings = {} as Record<string, string> } = {}) {
  const now = () => new Date(2025, 0, 6, hour).getTime() + (Date.now() % 1000)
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
  const setSetting = async (key: string, value: string | null) => {
    if (value === null) values.delete(key)
    else values.set(key, value)
  }
  const getSetting = async (key: string) => values.get(key) ?? null
  const env: ComposerEnvironment = {
    surface: createSurfaceStore(),
    timer: createTimerStore(() => Date.now()),
    gestures: createGestureStore(),
    tasks,
    sound: {
      getState: soundState.getState,
      subscribe: soundState.subscribe,
      setAmbient: (ambient) => soundState.setState({ ambient }),
    },
    profiles: createProfileStore({ getSetting, setSetting }),
    host: { getTodayMs: async () => 0 },
    now,
  }
  return { env, values, rows, getSetting, setSetting }
}
