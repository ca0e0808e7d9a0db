// Everything the composer and its session and completion cards read and call outside themselves, in one
// injectable record. The notch's environment is one; its window's root provides it for the cards too.

import { createContext, useContext } from 'react'
import type { TaskStore } from '../../engine/database/taskStore'
import type { SurfaceStore } from '../../engine/notch/surfaceStore'
import type { GestureStore } from '../../engine/timer/gestureStore'
import type { TimerStore } from '../../engine/timer/timerStore'
import type { SoundStore } from '../sound/soundStore'
import type { ProfileStore } from './profileStore'

/** The session's time left, ticking while it runs. */
export interface RemainingSource {
  subscribe(listener: () => void): () => void
  remainingMs(): number
}

/** Stands in for a ticker that has not started yet. */
export const noRemaining: RemainingSource = { subscribe: () => () => {}, remainingMs: () => 0 }

export interface ComposerHost {
  getTodayMs(): Promise<number>
}

export interface ComposerEnvironment {
  surface: SurfaceStore
  timer: TimerStore
  gestures: Pick<GestureStore, 'trigger'>
  tasks: Pick<TaskStore, 'getState' | 'subscribe' | 'add' | 'toggle' | 'remove'>
  sound: Pick<SoundStore, 'getState' | 'subscribe' | 'setAmbient'>
  profiles: ProfileStore
  host: ComposerHost
  now(): number
}

export const ComposerEnvironmentContext = createContext<ComposerEnvironment | null>(null)

/** The environment its window's root provides; a card outside one is a wiring fault. */
export function useComposerEnvironment(): ComposerEnvironment {
  const env = useContext(ComposerEnvironmentContext)
  if (env === null) throw new Error('a composer card was rendered without its window’s environment')
  return env
}
