// The state of the current focus session or break, and the operations that move it.

import { createStore } from 'zustand/vanilla'
import { MINUTE_MS } from '../time'

export type TimerStatus = 'idle' | 'running' | 'paused' | 'completed' | 'break'

export interface TimerRecord {
  status: TimerStatus
  task: string
  durationMinutes: number
  endsAt: number
  pausedRemainingMs: number
  startedAt: number
  lastDurationMinutes: number
  lastTask: string
}

export const initialTimerRecord: Readonly<TimerRecord> = {
  status: 'idle',
  task: '',
  durationMinutes: 25,
  endsAt: 0,
  pausedRemainingMs: 0,
  startedAt: 0,
  lastDurationMinutes: 25,
  lastTask: '',
}

export type TimerListener = (next: TimerRecord, previous: TimerRecord) => void

export function createTimerStore(now: () => number = Date.now) {
  // zustand's vanilla store merges into a fresh object and notifies on every set, even when the
  // values are unchanged, calling listeners synchronously in subscription order with (next, previous).
  const store = createStore<TimerRecord>()(() => ({ ...initialTimerRecord }))
  const merge = (fields: Partial<TimerRecord>) => store.setState(fields)
  const get = store.getState

  const start = (task: string, minutes: number): void => {
    const at = now()
    merge({
      status: 'running',
      task,
      durationMinutes: minutes,
      lastDurationMinutes: minutes,
      lastTask: task,
      startedAt: at,
      endsAt: at + minutes * MINUTE_MS,
    })
  }

  return {
    getState: get,
    subscribe: (listener: TimerListener): (() => void) => store.subscribe(listener),
    /** Merges fields as they are; for restoring a session at start-up only. */
    merge,

    start,
    restartLast(): boolean {
      const { status, lastTask, lastDurationMinutes } = get()
      if (status !== 'idle' || lastTask === '') return false
      start(lastTask, lastDurationMinutes)
      return true
    },
    pause(): void {
      const { status, endsAt } = get()
      if (status !== 'running') return
      merge({ status: 'paused', pausedRemainingMs: Math.max(0, endsAt - now()) })
    },
    resume(): void {
      const { status, pausedRemainingMs } = get()
      if (status !== 'paused') return
      merge({ status: 'running', endsAt: now() + pausedRemainingMs })
    },
    complete(): void {
      const { status } = get()
      if (status !== 'running' && status !== 'paused') return
      merge({ status: 'completed' })
    },
    dismiss(): void {
      merge({ status: 'idle', task: '', endsAt: 0, pausedRemainingMs: 0 })
    },
    startBreak(minutes: number): void {
      merge({ status: 'break', endsAt: now() + minutes * MINUTE_MS })
    },
    finishBreak(): void {
      if (get().status !== 'break') return
      merge({ status: 'idle', task: '', endsAt: 0, pausedRemainingMs: 0 })
    },
  }
}

export type TimerStore = ReturnType<typeof createTimerStore>
