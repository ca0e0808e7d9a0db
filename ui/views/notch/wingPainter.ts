// Who draws the collapsed notch's wings. Under software rendering every repaint of the web view costs
// several milliseconds of CPU, and the collapsed notch spends its life repainting a 20-point companion
// and a countdown. Once the shape has rested for a moment, the page hands both to the host, which paints
// them natively from the pictures sent here, and the page's own drawing stays frozen (no repaints) until
// the shape moves again. The page keeps every decision: the companion's player, its springs and breath
// and the countdown's text still run here; only their pictures travel.

import { createStore } from 'zustand/vanilla'
import type { WingBox, WingCompanion, WingScene } from '../../engine/host/notchClient'

/** How long the shape keeps still before the host takes over: longer than any collapse. */
export const REST_MS = 1000

/** Where the page draws the wings' content; measured when the host takes over. */
export interface WingLayout {
  shape: WingBox
  radius: number
  companionBox: WingBox | null
  countdown: { centerX: number; baseline: number; fontSize: number } | null
}

export type CompanionPicture = Omit<WingCompanion, 'box'>

export interface CountdownPicture {
  text: string
  paused: boolean
}

export interface WingPainterDeps {
  paint(scene: WingScene | null): Promise<void>
  /** Runs `fn` once what the page has just rendered is on screen; returns its cancellation. */
  afterShown(fn: () => void): () => void
  setTimeout(fn: () => void, ms: number): number
  clearTimeout(id: number): void
}

export interface WingPainter {
  getState(): { frozen: boolean }
  subscribe(listener: () => void): () => void
  /**
   * A key naming the resting layout (the shape's mode and size), or null while the shape is hovered,
   * open, showing a notice or otherwise not at rest. A new key is a new layout to measure.
   */
  setResting(key: string | null): void
  /** The collapsed view's measurement of where it draws; returns its removal. */
  setMeasure(fn: () => WingLayout | null): () => void
  companion(picture: CompanionPicture | null): void
  countdown(picture: CountdownPicture | null): void
  stop(): void
}

/** Wings the page always draws itself. */
export const pageDrawnWings: WingPainter = {
  getState: () => ({ frozen: false }),
  subscribe: () => () => {},
  setResting: () => {},
  setMeasure: () => () => {},
  companion: () => {},
  countdown: () => {},
  stop: () => {},
}

type Phase = 'page' | 'waiting' | 'host' | 'handing-back' | 'unavailable'

const countdownColors = {
  running: { color: '#ffffff', opacity: 1 },
  paused: { color: '#a1a1aa', opacity: 0.6 },
}

export function createWingPainter(deps: WingPainterDeps): WingPainter {
  // While frozen the page shows what it showed when the host took over, and renders nothing new.
  const store = createStore<{ frozen: boolean }>()(() => ({ frozen: false }))
  let phase: Phase = 'page'
  let restingKey: string | null = null
  let measure: (() => WingLayout | null) | null = null
  let layout: WingLayout | null = null
  let companion: CompanionPicture | null = null
  let countdown: CountdownPicture | null = null
  let restTimer: number | null = null
  let cancelShown: (() => void) | null = null
  let queued = false

  const setFrozen = (frozen: boolean) => {
    if (store.getState().frozen !== frozen) store.setState({ frozen })
  }

  // Only whole: a measured companion or countdown without its picture would be painted over empty.
  const sceneNow = (): WingScene | null => {
    if (!layout) return null
    if (layout.companionBox && !companion) return null
    if (layout.countdown && !countdown) return null
    return {
      shape: layout.shape,
      radius: layout.radius,
      companion: layout.companionBox && companion ? { box: layout.companionBox, ...companion } : null,
      countdown:
        layout.countdown && countdown
          ? {
              text: countdown.text,
              ...layout.countdown,
              ...countdownColors[countdown.paused ? 'paused' : 'running'],
            }
          : null,
    }
  }

  const cancelTimers = () => {
    if (restTimer !== null) deps.clearTimeout(restTimer)
    restTimer = null
    cancelShown?.()
    cancelShown = null
  }

  // A host that cannot paint them leaves the wings to the page for good.
  const send = (scene: WingScene | null) => {
    deps.paint(scene).catch(() => {
      phase = 'unavailable'
      cancelTimers()
      setFrozen(false)
    })
  }

  // Pictures changed in one turn (a frame and its breath, say) travel as one scene.
  const flush = () => {
    queued = false
    if (phase !== 'host' && phase !== 'handing-back') return
    const scene = sceneNow()
    if (scene) send(scene)
  }
  const schedule = () => {
    if (queued) return
    queued = true
    queueMicrotask(flush)
  }

  const wait = () => {
    phase = 'waiting'
    restTimer = deps.setTimeout(takeOver, REST_MS)
  }

  function takeOver() {
    restTimer = null
    if (phase !== 'waiting') return
    layout = measure?.() ?? null
    const scene = sceneNow()
    if (!scene) {
      phase = 'page'
      return
    }
    // What the page shows now is what the host paints first: no frame differs at the switch.
    phase = 'host'
    setFrozen(true)
    send(scene)
  }

  // The page draws the current pictures at once; the host stops only when that frame is on screen, so
  // the wings are never empty and never stale.
  const handBack = () => {
    phase = 'handing-back'
    setFrozen(false)
    cancelShown = deps.afterShown(() => {
      cancelShown = null
      if (phase !== 'handing-back') return
      phase = 'page'
      layout = null
      send(null)
      if (restingKey !== null) wait()
    })
  }

  return {
    getState: store.getState,
    subscribe: (listener) => store.subscribe(listener),

    setResting(key: string | null): void {
      if (key === restingKey) return
      restingKey = key
      if (phase === 'unavailable') return
      if (phase === 'waiting') {
        cancelTimers()
        phase = 'page'
      } else if (phase === 'host') {
        handBack()
      }
      if (phase === 'page' && key !== null) wait()
    },

    setMeasure(fn: () => WingLayout | null): () => void {
      measure = fn
      return () => {
        if (measure === fn) measure = null
      }
    },

    companion(picture: CompanionPicture | null): void {
      companion = picture
      schedule()
    },

    countdown(picture: CountdownPicture | null): void {
      countdown = picture
      schedule()
    },

    stop(): void {
      cancelTimers()
      if (phase === 'host' || phase === 'handing-back') send(null)
      phase = 'page'
      setFrozen(false)
    },
  }
}
