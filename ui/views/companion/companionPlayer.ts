// One placed companion's behaviour: the mood loop, the gesture player, the greeting, idle play
// and the night check. Pure apart from the injected clock and random source.

import type { TimerStatus } from '../../engine/timer/timerStore'
import type { SurfaceState } from '../../engine/notch/surfaceStore'
import { currentMood, isNight } from './mood'
import { TimerSlot, type Scheduler } from './scheduler'
import {
  framesOf,
  idleGestures,
  isTableGesture,
  moodFrames,
  type Frame,
  type GestureId,
  type Mood,
} from './sprite'

export interface CompanionInputs {
  status: TimerStatus
  surface: SurfaceState
  typing: boolean
  hasNotch: boolean
  reducedMotion: boolean
  nonce: number
  gesture: string | null
}

export interface CompanionView {
  mood: Mood
  frame: Frame
  /** The gesture being played, if any. */
  gesture: GestureId | null
}

/**
 * Where a player stands, enough for another player with the same inputs to carry on from it: the loop's
 * frame, the gesture's, and when each of its timers is due (instants on the scheduler's clock).
 */
export interface PlayerPosition {
  loopIndex: number
  loopDueAt: number | null
  gesture: { id: GestureId; index: number; dueAt: number } | null
  idleDueAt: number | null
  nightDueAt: number | null
  moodWhileIdle: Mood | null
}

export interface CompanionPlayer {
  view(): CompanionView
  subscribe(listener: () => void): () => void
  update(inputs: CompanionInputs): void
  position(): PlayerPosition
  stop(): void
}

export interface PlayerDeps {
  scheduler: Scheduler
  /** Uniform in [0, 1). */
  random: () => number
}

export const NIGHT_CHECK_MS = 60_000
export const IDLE_DELAY_MS = 25_000
export const IDLE_DELAY_SPREAD_MS = 30_000
export const WAVE_CHANCE = 0.07
const JITTER_LOW = 0.85
const JITTER_SPREAD = 0.3

/** Starts a player, afresh or (given `from`, taken with the same inputs) where another one stood. */
export function startCompanionPlayer(
  initial: CompanionInputs,
  { scheduler, random }: PlayerDeps,
  from?: PlayerPosition,
): CompanionPlayer {
  let inputs = initial
  let night = isNight(scheduler.now())
  let mood = moodOf(inputs)
  let loopIndex = 0
  let gesture: { id: GestureId; frames: readonly Frame[]; index: number } | null = null
  let idleRunning = false
  let moodWhileIdle: Mood | null = null

  const loopTimer = new TimerSlot(scheduler)
  const gestureTimer = new TimerSlot(scheduler)
  const idleTimer = new TimerSlot(scheduler)
  const nightTimer = new TimerSlot(scheduler)
  const listeners = new Set<() => void>()

  function moodOf(i: CompanionInputs): Mood {
    return currentMood({ status: i.status, state: i.surface, typing: i.typing, night })
  }

  let shown = makeView()
  function makeView(): CompanionView {
    const loop = moodFrames[mood]
    return {
      mood,
      frame: gesture ? gesture.frames[gesture.index]! : loop[loopIndex % loop.length]!,
      gesture: gesture?.id ?? null,
    }
  }
  function publish(): void {
    const next = makeView()
    if (next.mood === shown.mood && next.frame === shown.frame && next.gesture === shown.gesture) return
    shown = next
    for (const listener of [...listeners]) listener()
  }

  function restartLoop(): void {
    loopTimer.clear()
    loopIndex = 0
    if (!inputs.reducedMotion) holdLoopFrame()
  }
  function holdLoopFrame(): void {
    const factor = JITTER_LOW + random() * JITTER_SPREAD
    loopTimer.set(moodFrames[mood][loopIndex]!.ms * factor, nextLoopFrame)
  }
  function nextLoopFrame(): void {
    loopIndex = (loopIndex + 1) % moodFrames[mood].length
    holdLoopFrame()
    publish()
  }

  function play(id: GestureId): void {
    if (inputs.reducedMotion) return
    gesture = { id, frames: framesOf(id, inputs.hasNotch), index: 0 }
    holdGestureFrame()
  }
  function holdGestureFrame(): void {
    if (!gesture) return
    gestureTimer.set(gesture.frames[gesture.index]!.ms, nextGestureFrame)
  }
  function nextGestureFrame(): void {
    if (!gesture) return
    gesture.index += 1
    if (gesture.index >= gesture.frames.length) gesture = null
    else holdGestureFrame()
    publish()
  }
  function stopGesture(): void {
    gestureTimer.clear()
    gesture = null
  }

  function restartIdle(): void {
    if (idleRunning) {
      idleTimer.clear()
      stopGesture()
      idleRunning = false
    }
    if (mood === 'neutral' && !inputs.reducedMotion) {
      idleRunning = true
      armIdle()
    }
  }
  function armIdle(): void {
    idleTimer.set(IDLE_DELAY_MS + random() * IDLE_DELAY_SPREAD_MS, fireIdle)
  }
  function fireIdle(): void {
    if (!gesture) {
      const pick = random() < WAVE_CHANCE ? 'wave' : idleGestures[Math.floor(random() * idleGestures.length)]
      play(pick ?? idleGestures[idleGestures.length - 1]!)
    }
    armIdle()
    publish()
  }

  function request(name: string | null): void {
    if (isTableGesture(name)) play(name)
  }

  function apply(next: CompanionInputs): void {
    const previous = inputs
    const previousMood = mood
    inputs = next
    mood = moodOf(next)
    const motionChanged = next.reducedMotion !== previous.reducedMotion
    if (mood !== previousMood || motionChanged) restartLoop()
    if (mood !== previousMood || motionChanged || next.hasNotch !== previous.hasNotch) restartIdle()
    // The greeting comes after the idle reset, so the same change of surface still greets.
    if (previous.surface === 'idle' && next.surface === 'hover') {
      play(moodWhileIdle === 'sleepy' ? 'startle' : 'greet')
    }
    if (next.surface === 'idle') moodWhileIdle = mood
    if (next.nonce !== previous.nonce && next.nonce !== 0) request(next.gesture)
    publish()
  }

  function checkNight(): void {
    nightTimer.set(NIGHT_CHECK_MS, fireNight)
  }
  function fireNight(): void {
    night = isNight(scheduler.now())
    checkNight()
    apply(inputs)
  }

  const resume = (at: number | null, slot: TimerSlot, fn: () => void) => {
    if (at !== null) slot.set(Math.max(0, at - scheduler.now()), fn)
    else slot.clear()
  }
  function carryOn(position: PlayerPosition): void {
    moodWhileIdle = position.moodWhileIdle
    loopIndex = position.loopIndex % moodFrames[mood].length
    resume(position.loopDueAt, loopTimer, nextLoopFrame)
    const was = position.gesture
    gesture = was ? { id: was.id, frames: framesOf(was.id, inputs.hasNotch), index: was.index } : null
    resume(was && was.dueAt, gestureTimer, nextGestureFrame)
    resume(idleRunning ? position.idleDueAt : null, idleTimer, fireIdle)
    resume(position.nightDueAt, nightTimer, fireNight)
  }

  if (from) {
    idleRunning = mood === 'neutral' && !inputs.reducedMotion
    carryOn(from)
  } else {
    if (inputs.surface === 'idle') moodWhileIdle = mood
    restartLoop()
    restartIdle()
    checkNight()
    // A request made before this instance appeared still plays, once, at once.
    if (inputs.nonce > 0) request(inputs.gesture)
  }
  shown = makeView()

  return {
    view: () => shown,
    subscribe(listener) {
      listeners.add(listener)
      return () => listeners.delete(listener)
    },
    update: apply,
    position: () => ({
      loopIndex,
      loopDueAt: loopTimer.dueAt(),
      gesture: gesture && {
        id: gesture.id,
        index: gesture.index,
        dueAt: gestureTimer.dueAt() ?? scheduler.now(),
      },
      idleDueAt: idleTimer.dueAt(),
      nightDueAt: nightTimer.dueAt(),
      moodWhileIdle,
    }),
    stop() {
      for (const timer of [loopTimer, gestureTimer, idleTimer, nightTimer]) timer.clear()
      listeners.clear()
    },
  }
}
