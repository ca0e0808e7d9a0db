// What the resting wings will show, worked out ahead so the host can play it while the page sleeps: the
// countdown's texts at the instants they change, and the companion's pictures from an engine run on a
// virtual clock (its dice rolled ahead). Framework-free.

import type { WingCompanionKey, WingCountdownKey } from '../../engine/host/notchClient'
import type { TimerRecord } from '../../engine/timer/timerStore'
import type { CompanionInputs } from '../companion/companionPlayer'
import {
  startCompanionEngine,
  type CompanionEngine,
  type CompanionPicture,
  type EnginePosition,
} from '../companion/companionEngine'
import { moodOpacity } from '../companion/sprite'
import { horizontalSpring, springPositionAfter, verticalSpring } from '../companion/spring'
import { createVirtualScheduler } from '../companion/virtualScheduler'
import { formatCountdown } from '../kit/formatCountdown'

export type CompanionKey = WingCompanionKey
export type CountdownKey = WingCountdownKey

const countdownLook = {
  running: { color: '#ffffff', opacity: 1 },
  paused: { color: '#a1a1aa', opacity: 0.6 },
}

/**
 * The countdown from `from` to `until`: the text that shows at `from`, then one key at each instant the
 * text changes, which is on the second boundaries counted back from the end. Empty when no session shows.
 */
export function countdownKeys(
  record: Pick<TimerRecord, 'status' | 'endsAt' | 'pausedRemainingMs'>,
  from: number,
  until: number,
): CountdownKey[] {
  if (record.status === 'paused') {
    return [{ at: from, text: formatCountdown(record.pausedRemainingMs), ...countdownLook.paused }]
  }
  if (record.status !== 'running' && record.status !== 'break') return []
  const keys = [{ at: from, text: formatCountdown(record.endsAt - from), ...countdownLook.running }]
  // At endsAt − k s exactly, ⌈remaining / 1 s⌉ becomes k.
  for (let k = Math.ceil((record.endsAt - from) / 1000) - 1; k >= 0; k--) {
    const at = record.endsAt - k * 1000
    if (at > until) break
    if (at > from) keys.push({ at, text: formatCountdown(k * 1000), ...countdownLook.running })
  }
  return keys
}

export const keyOf = (at: number, { view, breath, dx, dy }: CompanionPicture): CompanionKey => ({
  at,
  body: view.frame.body,
  face: view.frame.faceParts,
  overlay: view.frame.overlayParts,
  dx,
  dy,
  sx: breath.sx,
  sy: breath.sy,
  opacity: moodOpacity[view.mood],
})

export interface AheadDeps {
  random: () => number
  size: number
  pixelRatio: number
}

/** The companion run ahead of the clock: its keys so far, and where it stood at any instant of them. */
export interface CompanionAhead {
  /** What the engine plays for, as of where it has run to. */
  inputs(): CompanionInputs
  /** New inputs from where it has run to. */
  update(inputs: CompanionInputs): void
  /** Runs the engine on to `until` (never backwards). */
  runUntil(until: number): void
  /** The key that shows at `at`, and every later one worked out so far. */
  keysFrom(at: number): CompanionKey[]
  /** Where the engine stood at `at` (at or after its start, at or before where it has run to). */
  positionAt(at: number): EnginePosition
  /** Forgets what lies before `at`; positionAt and keysFrom still work from `at` on. */
  forget(at: number): void
  stop(): void
}

/** Starts an engine at `start` from `from` (where the page's own engine stood then) and records it. */
export function runCompanionAhead(
  inputs: CompanionInputs,
  deps: AheadDeps,
  from: EnginePosition,
  start: number,
): CompanionAhead {
  const clock = createVirtualScheduler(start)
  const engine: CompanionEngine = startCompanionEngine(inputs, { ...deps, scheduler: clock }, from)
  let keys: CompanionKey[] = [keyOf(start, engine.picture())]
  // Every change of the engine's state, not only of its picture: a fresh engine can carry on from any.
  let positions: { at: number; position: EnginePosition }[] = [{ at: start, position: engine.position() }]
  engine.subscribe(() => {
    const key = keyOf(clock.now(), engine.picture())
    // Several changes at one instant are one picture.
    if (keys.at(-1)?.at === key.at) keys[keys.length - 1] = key
    else keys.push(key)
  })
  const note = () => {
    const entry = { at: clock.now(), position: engine.position() }
    if (positions.at(-1)?.at === entry.at) positions[positions.length - 1] = entry
    else positions.push(entry)
  }

  const lastAtOrBefore = <T extends { at: number }>(list: readonly T[], at: number): number => {
    let index = 0
    while (index + 1 < list.length && list[index + 1]!.at <= at) index += 1
    return index
  }

  let current = inputs
  return {
    inputs: () => current,
    update(next) {
      current = next
      engine.update(next)
      note()
    },
    runUntil: (until) => clock.runUntil(until, note),
    keysFrom: (at) => keys.slice(lastAtOrBefore(keys, at)),
    positionAt(at) {
      const { at: noted, position } = positions[lastAtOrBefore(positions, at)]!
      // Between changes only the glides move, each along its own spring.
      return {
        ...position,
        x: springPositionAfter(horizontalSpring, position.x, at - noted),
        y: springPositionAfter(verticalSpring, position.y, at - noted),
      }
    },
    forget(at) {
      keys = keys.slice(lastAtOrBefore(keys, at))
      positions = positions.slice(lastAtOrBefore(positions, at))
    },
    stop: () => engine.stop(),
  }
}
