// What a companion reads and writes outside itself, in one injectable record: the window's
// stores, the notch question, the clock, the random source and the display preferences. The
// window's composition root builds it; tests build their own.

import { createContext, useContext } from 'react'
import type { TimerStatus } from '../../engine/timer/timerStore'
import type { SurfaceState } from '../../engine/notch/surfaceStore'
import type { NotchPresence } from './notchPresence'
import type { Scheduler } from './scheduler'

interface Readable<T> {
  getState(): T
  subscribe(listener: () => void): () => void
}

export interface CompanionEnvironment {
  timer: Readable<{ status: TimerStatus }>
  gestures: Readable<{ nonce: number; gesture: string | null }> & { trigger(gesture: 'poke'): void }
  /** The notch surface's store; in windows without a notch surface it stays idle. */
  surface: Readable<{ state: SurfaceState; typing: boolean }>
  notch: NotchPresence
  scheduler: Scheduler
  /** Uniform in [0, 1). */
  random: () => number
  prefersReducedMotion: () => boolean
  devicePixelRatio: () => number
}

export const CompanionEnvironmentContext = createContext<CompanionEnvironment | null>(null)

/** The environment its window's root provides; a companion outside one is a wiring fault. */
export function useCompanionEnvironment(): CompanionEnvironment {
  const env = useContext(CompanionEnvironmentContext)
  if (env === null) throw new Error('a companion was rendered without its window’s environment')
  return env
}
