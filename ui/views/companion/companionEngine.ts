// One placed companion's whole life as pictures: the player's frames, the breath and the two gliding
// offsets, on one scheduler. The view draws what it publishes; the wings' timeline runs one on a virtual
// clock to see ahead, and either can hand its place to a fresh engine that carries on from it.

import {
  breathCycleFor,
  breathSteps,
  NO_BREATH,
  playBreath,
  type BreathCycle,
  type BreathScale,
} from './breathing'
import {
  startCompanionPlayer,
  type CompanionInputs,
  type CompanionView,
  type PlayerPosition,
} from './companionPlayer'
import type { Scheduler } from './scheduler'
import { spriteFrame } from './sprite'
import {
  horizontalSpring,
  playSteppedSpring,
  verticalSpring,
  type SpringPosition,
  type SteppedSpring,
} from './spring'

// A sprite pixel of a companion this small is little more than a device pixel, and its glides
// (a walk redraws it ~26 times a second) are most of its idle repaints: they are drawn on a beat
// of 12 a second.
const SMALL_SIZE = 32
const SMALL_GLIDE_CADENCE_MS = 83

export interface CompanionPicture {
  view: CompanionView
  breath: BreathScale
  dx: number
  dy: number
}

/** Where an engine stands: enough for a fresh one with the same inputs to carry on seamlessly. */
export interface EnginePosition {
  player: PlayerPosition
  breathStartedAt: number
  x: SpringPosition
  y: SpringPosition
}

export interface EngineDeps {
  scheduler: Scheduler
  /** Uniform in [0, 1). */
  random: () => number
  /** The image width in points, and device pixels per point: where the outline moves. */
  size: number
  pixelRatio: number
}

export interface CompanionEngine {
  picture(): CompanionPicture
  /** Called after every change of the picture. */
  subscribe(listener: () => void): () => void
  update(inputs: CompanionInputs): void
  position(): EnginePosition
  stop(): void
}

export function startCompanionEngine(
  initial: CompanionInputs,
  { scheduler, random, size, pixelRatio }: EngineDeps,
  from?: EnginePosition,
): CompanionEngine {
  const listeners = new Set<() => void>()
  let reducedMotion = initial.reducedMotion
  const player = startCompanionPlayer(initial, { scheduler, random }, from?.player)
  const devicePerUnit = (size / spriteFrame.width) * pixelRatio
  const cadenceMs = size < SMALL_SIZE ? SMALL_GLIDE_CADENCE_MS : 0

  let shown: CompanionPicture = { view: player.view(), breath: NO_BREATH, dx: 0, dy: 0 }
  let ready = false
  const show = (change: Partial<CompanionPicture>) => {
    const next = { ...shown, ...change }
    if (
      next.view === shown.view &&
      next.breath.sx === shown.breath.sx &&
      next.breath.sy === shown.breath.sy &&
      next.dx === shown.dx &&
      next.dy === shown.dy
    ) {
      return
    }
    shown = next
    if (ready) for (const listener of [...listeners]) listener()
  }

  let cycle: BreathCycle | null = null
  let breathStartedAt = scheduler.now()
  let stopBreath = () => {}
  const breathe = (startedAt: number) => {
    const next = reducedMotion ? null : breathCycleFor(player.view().mood)
    if (next === cycle && startedAt === breathStartedAt && ready) return
    stopBreath()
    cycle = next
    breathStartedAt = startedAt
    if (!next) {
      stopBreath = () => {}
      show({ breath: NO_BREATH })
      return
    }
    const steps = breathSteps(next, size, pixelRatio)
    stopBreath = playBreath(steps, next.periodMs, scheduler, (breath) => show({ breath }), startedAt)
  }

  const spring = (config: typeof horizontalSpring, at: number | SpringPosition, key: 'dx' | 'dy') =>
    playSteppedSpring(config, devicePerUnit, scheduler, (offset) => show({ [key]: offset }), at, cadenceMs)
  const frame = () => player.view().frame
  const x: SteppedSpring = spring(horizontalSpring, from?.x ?? frame().dx, 'dx')
  const y: SteppedSpring = spring(verticalSpring, from?.y ?? frame().dy, 'dy')
  shown = { ...shown, dx: x.position().shown, dy: y.position().shown }
  breathe(from?.breathStartedAt ?? scheduler.now())
  ready = true

  const follow = () => {
    const view = player.view()
    // A new mood may breathe on another cycle: that one starts now.
    if ((reducedMotion ? null : breathCycleFor(view.mood)) !== cycle) breathe(scheduler.now())
    x.moveTo(view.frame.dx)
    y.moveTo(view.frame.dy)
    show({ view })
  }
  const offPlayer = player.subscribe(follow)

  return {
    picture: () => shown,
    subscribe(listener) {
      listeners.add(listener)
      return () => listeners.delete(listener)
    },
    update(inputs) {
      reducedMotion = inputs.reducedMotion
      player.update(inputs)
      follow()
    },
    position: () => ({ player: player.position(), breathStartedAt, x: x.position(), y: y.position() }),
    stop() {
      offPlayer()
      player.stop()
      stopBreath()
      x.stop()
      y.stop()
      listeners.clear()
    },
  }
}
