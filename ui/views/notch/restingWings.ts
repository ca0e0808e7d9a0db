// Who draws the collapsed notch's wings. Under software rendering every repaint of the web view costs
// several milliseconds of CPU, and so does every message from the page to the host. Once the shape has
// rested a moment, the page works out what the wings will show over the next minute (the companion run
// ahead on a virtual clock, the countdown's texts at their seconds), sends it to the host in one message,
// and sleeps: the host plays it and asks for the next minute shortly before it runs out. Hover, a card,
// a notice or a new layout wake the page, which carries on from exactly where the host's picture stood.

import { createStore } from 'zustand/vanilla'
import type { WingBox, WingHintPlace, WingTimeline } from '../../engine/host/notchClient'
import type { TimerRecord } from '../../engine/timer/timerStore'
import type { CompanionInputs } from '../companion/companionPlayer'
import type { CompanionSeat, CompanionSeating } from '../companion/seat'
import { HINT_BOB_PERIOD_MS, HINT_STEP_MS, steppedChanges } from './hintBob'
import { countdownKeys, runCompanionAhead, type CompanionAhead } from './wingTimeline'

/** How long the shape keeps still before the host takes over: longer than any collapse and the hint's fade. */
export const REST_MS = 1600
/** How far ahead each description reaches. */
export const HORIZON_MS = 60_000

/** Where the page draws the wings' content; measured when the host takes over. */
export interface WingLayout {
  shape: WingBox
  radius: number
  companionBox: WingBox | null
  countdown: { centerX: number; baseline: number; fontSize: number } | null
}

/** The first-run hint, as the wings see it. */
export interface HintSeat {
  /** Where it stands at rest and how it looks; null when it is not drawn. */
  measure(): WingHintPlace | null
  /** How far down it bobs at an instant. */
  bobAt(at: number): number
}

export interface RestingWingsDeps {
  /** Whether the host can play the wings at all; asked once. */
  playable(): Promise<boolean>
  play(timeline: WingTimeline | null): Promise<void>
  /** The host's request for the next horizon. */
  onHorizon(cb: () => void): () => void
  timer: {
    getState(): Pick<TimerRecord, 'status' | 'endsAt' | 'pausedRemainingMs'>
    subscribe(listener: () => void): () => void
  }
  /** Uniform in [0, 1): the companion's dice, rolled ahead. */
  random: () => number
  now(): number
  /** Runs `fn` once what the page has just rendered is on screen; returns its cancellation. */
  afterShown(fn: () => void): () => void
  setTimeout(fn: () => void, ms: number): number
  clearTimeout(id: number): void
  /** Told when the wall clock may have moved under the keys the host holds (it was set, or the computer slept). */
  onClockMoved?: (cb: () => void) => () => void
}

export interface RestingWings extends CompanionSeating {
  /** True while the host plays the wings and the page sleeps. */
  getState(): boolean
  subscribe(listener: () => void): () => void
  /**
   * A key naming the resting layout (the shape's mode and size), or null while the shape is hovered,
   * open, showing a notice or otherwise not at rest. A new key is a new layout to measure.
   */
  setResting(key: string | null): void
  /** The collapsed view's measurement of where it draws; returns its removal. */
  setMeasure(fn: () => WingLayout | null): () => void
  /** The first-run hint shows under the shape; returns its going. A hint that comes or goes is a new layout. */
  hint(seat: HintSeat): () => void
  /** The page draws the wings from now on, for good (its view is going away). */
  stop(): void
}

/** Wings the page always draws itself. */
export const pageDrawnWings: RestingWings = {
  getState: () => false,
  subscribe: () => () => {},
  setResting: () => {},
  setMeasure: () => () => {},
  seat: () => () => {},
  hint: () => () => {},
  companionChanged: () => {},
  stop: () => {},
}

type Phase = 'page' | 'waiting' | 'host' | 'handing-back'

const sameInputs = (a: CompanionInputs, b: CompanionInputs) =>
  (Object.keys(a) as (keyof CompanionInputs)[]).every((key) => a[key] === b[key])

export function createRestingWings(deps: RestingWingsDeps): RestingWings {
  const store = createStore<boolean>()(() => false)
  let available: boolean | null = null
  let phase: Phase = 'page'
  let restingKey: string | null = null
  let measure: (() => WingLayout | null) | null = null
  let layout: WingLayout | null = null
  let seat: CompanionSeat | null = null
  let hintSeat: HintSeat | null = null
  let hintPlace: WingHintPlace | null = null
  let ahead: CompanionAhead | null = null
  let horizonEnd = 0
  // The instant the host's current description starts from.
  let sentFrom = 0
  let restTimer: number | null = null
  let cancelShown: (() => void) | null = null
  let refreshQueued = false

  const cancelTimers = () => {
    if (restTimer !== null) deps.clearTimeout(restTimer)
    restTimer = null
    cancelShown?.()
    cancelShown = null
  }

  const send = (from: number) => {
    if (!layout) return
    sentFrom = from
    const companion = ahead && layout.companionBox
    const timeline: WingTimeline = {
      shape: layout.shape,
      radius: layout.radius,
      endsAt: horizonEnd,
      companionBox: companion ? layout.companionBox : null,
      companion: companion ? ahead!.keysFrom(from) : [],
      countdownPlace: layout.countdown,
      countdown: layout.countdown ? countdownKeys(deps.timer.getState(), from, horizonEnd) : [],
      hintPlace,
      hint: hintSeat && hintPlace ? hintKeys(hintSeat, from) : [],
    }
    // A host that fails to play leaves the wings to the page.
    deps.play(timeline).catch(() => {
      available = false
      if (phase === 'host') handBack()
    })
  }

  const hintKeys = (hint: HintSeat, from: number) => [
    { at: from, dy: hint.bobAt(from) },
    ...steppedChanges(hint.bobAt, from, horizonEnd, HINT_STEP_MS, HINT_BOB_PERIOD_MS).map(
      ({ at, value }) => ({ at, dy: value }),
    ),
  ]

  const wait = () => {
    if (available !== true) return
    phase = 'waiting'
    restTimer = deps.setTimeout(takeOver, REST_MS)
  }

  function takeOver() {
    restTimer = null
    if (phase !== 'waiting') return
    layout = measure?.() ?? null
    hintPlace = hintSeat?.measure() ?? null
    if (!layout) {
      phase = 'page'
      return
    }
    const start = deps.now()
    horizonEnd = start + HORIZON_MS
    // What the page shows now is the host's first key: no picture differs at the switch.
    const from = layout.companionBox && seat ? seat.sleep() : null
    if (from && seat) {
      ahead = runCompanionAhead(
        seat.inputs(),
        { random: deps.random, size: seat.size, pixelRatio: seat.pixelRatio },
        from,
        start,
      )
      ahead.runUntil(horizonEnd)
    }
    phase = 'host'
    store.setState(true, true)
    send(start)
  }

  // The page carries on from the host's picture at once; the host stops only when that frame is on screen,
  // so the wings are never empty and never stale.
  function handBack() {
    phase = 'handing-back'
    const now = deps.now()
    if (ahead) {
      ahead.runUntil(now)
      const position = ahead.positionAt(now)
      const inputs = ahead.inputs()
      ahead.stop()
      ahead = null
      seat?.wake(position, inputs)
    }
    store.setState(false, true)
    cancelShown = deps.afterShown(() => {
      cancelShown = null
      if (phase !== 'handing-back') return
      phase = 'page'
      layout = null
      deps.play(null).catch(() => {})
      if (restingKey !== null) wait()
    })
  }

  // Something the wings show changed while the page sleeps: the pointer's arrival ends the rest; anything
  // else (a milestone's gesture, a pause from the status item) is a new description from now.
  function refresh() {
    refreshQueued = false
    if (phase !== 'host') return
    const inputs = seat?.inputs()
    if (inputs && inputs.surface !== 'idle') {
      handBack()
      return
    }
    const now = deps.now()
    if (ahead && inputs && !sameInputs(inputs, ahead.inputs())) {
      ahead.runUntil(now)
      aheadAgainFrom(ahead.positionAt(now), now).update(inputs)
      ahead!.runUntil(horizonEnd)
    }
    send(now)
  }

  // A fresh run of the companion from `position` at `at`, with the inputs the last one had.
  const aheadAgainFrom = (position: ReturnType<CompanionAhead['positionAt']>, at: number) => {
    const was = ahead!
    was.stop()
    ahead = runCompanionAhead(
      was.inputs(),
      { random: deps.random, size: seat!.size, pixelRatio: seat!.pixelRatio },
      position,
      at,
    )
    return ahead
  }

  // The host's keys stand on the clock before it moved: the companion carries on from where the last
  // description had it, and a horizon starts from the clock's new now.
  function replan() {
    if (phase !== 'host') return
    const now = deps.now()
    horizonEnd = now + HORIZON_MS
    if (ahead && seat) aheadAgainFrom(ahead.positionAt(sentFrom), now).runUntil(horizonEnd)
    send(now)
  }
  const queueRefresh = () => {
    if (phase !== 'host' || refreshQueued) return
    refreshQueued = true
    queueMicrotask(refresh)
  }

  // The hint coming or going changes what the host's layer covers: the page measures again.
  function relayout() {
    if (phase === 'host') {
      handBack()
    } else if (phase === 'waiting') {
      cancelTimers()
      phase = 'page'
      wait()
    }
  }

  const extend = () => {
    if (phase !== 'host') return
    const now = deps.now()
    horizonEnd = Math.max(horizonEnd, now) + HORIZON_MS
    ahead?.runUntil(horizonEnd)
    ahead?.forget(now)
    send(now)
  }

  deps.onHorizon(extend)
  deps.onClockMoved?.(replan)
  deps.timer.subscribe(queueRefresh)
  deps.playable().then(
    (yes) => {
      available = yes
      if (yes && phase === 'page' && restingKey !== null) wait()
    },
    () => {
      available = false
    },
  )

  return {
    getState: store.getState,
    subscribe: (listener) => store.subscribe(listener),

    setResting(key) {
      if (key === restingKey) return
      restingKey = key
      if (phase === 'waiting') {
        cancelTimers()
        phase = 'page'
      } else if (phase === 'host') {
        handBack()
      }
      if (phase === 'page' && key !== null) wait()
    },

    setMeasure(fn) {
      measure = fn
      return () => {
        if (measure === fn) measure = null
      }
    },

    seat(next) {
      seat = next
      return () => {
        if (seat !== next) return
        seat = null
        ahead?.stop()
        ahead = null
      }
    },

    hint(next) {
      hintSeat = next
      relayout()
      return () => {
        if (hintSeat !== next) return
        hintSeat = null
        relayout()
      }
    },

    companionChanged: queueRefresh,

    stop() {
      available = false
      cancelTimers()
      ahead?.stop()
      ahead = null
      if (phase === 'host' || phase === 'handing-back') deps.play(null).catch(() => {})
      phase = 'page'
      store.setState(false, true)
    },
  }
}
