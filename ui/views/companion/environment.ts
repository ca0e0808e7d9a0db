// What a companion reads and writes outside itself, in one injectable record: the window's
// stores, the notch question, the clock, the random source and the display preferences.

import { createContext } from 'react'
import { gestureStore } from '../../engine/timer/gestureStore'
import { timerStore, type TimerStatus } from '../../engine/timer/timerStore'
import { surfaceStore, type SurfaceState } from '../notch/surfaceStore'
import { notchPresence, type NotchPresence } from './notchPresence'
import { browserScheduler, type Scheduler } from './scheduler'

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

export const browserEnvironment: CompanionEnvironment = {
  timer: timerStore,
  gestures: gestureStore,
  surface: surfaceStore,
  notch: notchPresence,
  scheduler: browserScheduler,
  random: Math.random,
  prefersReducedMotion: () => window.matchMedia?.('(prefers-reduced-motion: reduce)').matches === true,
  devicePixelRatio: () => window.devicePixelRatio || 1,
}

export const CompanionEnvironmentContext = createContext<CompanionEnvironment>(browserEnvironment)
