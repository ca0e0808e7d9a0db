// Turns each change of the timer's status into sound, notifications and the status item's
// status, and carries out the status item's commands.

import type { TrayCommand } from '../host/trayClient'
import type { TimerRecord, TimerStore } from '../timer/timerStore'

export type ChimeKind = 'start' | 'pause' | 'complete'

export interface SessionSound {
  playAmbient(value: string): void
  stopAmbient(): void
  playChime(kind: ChimeKind): void
}

export interface EffectsDeps {
  timer: Pick<TimerStore, 'getState' | 'subscribe' | 'pause' | 'resume' | 'complete'>
  sound: SessionSound
  /** The ambient choice the sound settings hold right now. */
  ambient: () => string
  notify: (title: string, body: string) => void
  trayStatus: (status: string) => void
  onTrayCommand: (cb: (command: TrayCommand) => void) => () => void
  /** Brings the notch's card into view. */
  expandSurface: () => void
}

export const sessionCompleteNotice = { title: 'Session complete', body: 'Great work.' } as const
export const breakCompleteNotice = { title: 'Break complete', body: 'Ready for another session?' } as const

export function createSessionEffects(deps: EffectsDeps) {
  const { sound } = deps
  let started = false

  const react = (next: TimerRecord, previous: TimerRecord) => {
    if (next.status === previous.status) return
    switch (next.status) {
      case 'running':
        if (previous.status !== 'paused') sound.playChime('start')
        sound.playAmbient(deps.ambient())
        break
      case 'paused':
        sound.stopAmbient()
        sound.playChime('pause')
        break
      case 'completed':
        sound.stopAmbient()
        sound.playChime('complete')
        deps.notify(sessionCompleteNotice.title, sessionCompleteNotice.body)
        break
      case 'break':
        sound.playAmbient('wind')
        break
      case 'idle':
        sound.stopAmbient()
        if (previous.status === 'break') deps.notify(breakCompleteNotice.title, breakCompleteNotice.body)
        break
    }
    deps.trayStatus(next.status)
  }

  // The timer's own guards decide whether a command has any effect.
  const command = (payload: unknown) => {
    switch (payload) {
      case 'start':
        deps.expandSurface()
        break
      case 'pause':
        deps.timer.pause()
        break
      case 'resume':
        deps.timer.resume()
        break
      case 'complete':
        deps.timer.complete()
        break
      // Resolved here, where the status lives: toggles that arrive together each see the one before.
      case 'toggle': {
        const { status } = deps.timer.getState()
        if (status === 'running') deps.timer.pause()
        else if (status === 'paused') deps.timer.resume()
        else deps.expandSurface()
        break
      }
    }
  }

  return {
    /** Runs once per page; in place at once, before recovery changes the timer. */
    start(): void {
      if (started) return
      started = true
      deps.timer.subscribe(react)
      deps.onTrayCommand(command)
    },
  }
}

export type SessionEffects = ReturnType<typeof createSessionEffects>
