// How the notch answers the pointer, keys, focus loss and the timer: the delays that open and fold the card.

import type { TimerStatus, TimerStore } from '../../engine/timer/timerStore'
import type { NoticeSource } from './notices'
import type { SurfaceStore } from '../../engine/notch/surfaceStore'

export const HOVER_OUT_COLLAPSE_MS = 3000
export const COMPLETION_HOLD_MS = 8000
export const START_COLLAPSE_MS = 2000
export const BREAK_COLLAPSE_MS = 800

export interface ControllerDeps {
  surface: SurfaceStore
  timer: Pick<TimerStore, 'getState' | 'subscribe' | 'dismiss' | 'pause' | 'resume' | 'restartLast'>
  notices: NoticeSource
  releaseFocus: () => void
  /** A screen reader runs: the completion card then stays until it is answered (time to hear it out). */
  screenReaderRunning: () => boolean
  setTimeout: (fn: () => void, ms: number) => number
  clearTimeout: (id: number) => void
}

export interface KeyInput {
  key: string
  ctrlKey: boolean
  metaKey: boolean
  /** The key went to a text field. */
  inTextField: boolean
  preventDefault(): void
}

const inSession = (s: TimerStatus) => s === 'running' || s === 'paused' || s === 'break'

export function createSurfaceController(deps: ControllerDeps) {
  const { surface, timer, notices } = deps
  // One slot for the hover-out collapse and the completion hold; another for the status delays.
  let pendingCollapse: number | null = null
  let pendingIsHold = false
  let statusDelay: number | null = null
  // The host reports only crossings, so a pointer resting on the card sends nothing when the card appears.
  let pointerInside = false

  const cancelCollapse = () => {
    if (pendingCollapse !== null) deps.clearTimeout(pendingCollapse)
    pendingCollapse = null
    pendingIsHold = false
  }
  const setCollapse = (fn: () => void, ms: number, hold = false) => {
    cancelCollapse()
    pendingIsHold = hold
    pendingCollapse = deps.setTimeout(() => {
      pendingCollapse = null
      pendingIsHold = false
      fn()
    }, ms)
  }
  const dismissAndCollapse = () => {
    timer.dismiss()
    surface.collapse()
  }
  const status = () => timer.getState().status

  const unsubscribe = timer.subscribe((next, previous) => {
    if (next.status === previous.status) return
    if (statusDelay !== null) deps.clearTimeout(statusDelay)
    statusDelay = null
    // The completion hold is a status delay too: a break or a dismissal ends it.
    if (pendingIsHold) cancelCollapse()
    const later = (ms: number, fn: () => void) => {
      statusDelay = deps.setTimeout(() => {
        statusDelay = null
        fn()
      }, ms)
    }
    const foldAway = () => {
      const folds = surface.getState().state === 'expanded'
      surface.collapse()
      // A card that folds hands the keyboard back by itself (below).
      if (!folds) deps.releaseFocus()
    }
    if (next.status === 'running' && previous.status !== 'paused') later(START_COLLAPSE_MS, foldAway)
    else if (next.status === 'completed') {
      surface.expand()
      if (!pointerInside && !deps.screenReaderRunning())
        setCollapse(dismissAndCollapse, COMPLETION_HOLD_MS, true)
    } else if (next.status === 'break' && previous.status === 'completed') later(BREAK_COLLAPSE_MS, foldAway)
  })

  // Whenever the card folds, whoever had the keyboard before it opened gets it back; the host does nothing
  // when the notch no longer holds it (the user clicked elsewhere).
  const unsubscribeSurface = surface.subscribe((next, previous) => {
    if (previous.state === 'expanded' && next.state !== 'expanded') deps.releaseFocus()
  })

  return {
    hover(inside: boolean): void {
      pointerInside = inside
      if (inside) {
        cancelCollapse()
        if (surface.getState().state === 'expanded' || status() === 'completed') return
        if (inSession(status())) surface.expand()
        else surface.hoverStart()
        return
      }
      surface.hoverEnd()
      if (surface.getState().state === 'expanded' && inSession(status())) {
        setCollapse(() => surface.collapse(), HOVER_OUT_COLLAPSE_MS)
      } else if (status() === 'completed' && !deps.screenReaderRunning()) {
        setCollapse(dismissAndCollapse, COMPLETION_HOLD_MS, true)
      }
    },

    key(event: KeyInput): void {
      if (event.key === 'Escape') {
        if (notices.getState().active) notices.dismiss()
        if (status() === 'completed') timer.dismiss()
        surface.collapse()
      } else if (event.key === ' ' && !event.inTextField) {
        // Taken here, the key must not also press a focused button on its release; otherwise it is the button's.
        if (status() === 'running') {
          event.preventDefault()
          timer.pause()
        } else if (status() === 'paused') {
          event.preventDefault()
          timer.resume()
        }
      } else if ((event.key === 'f' || event.key === 'F') && (event.metaKey || event.ctrlKey)) {
        // Ctrl+F stands in for Command+F where there is no Command key.
        event.preventDefault()
        surface.expand()
      }
    },

    blur(): void {
      const notice = notices.getState().active
      if (notice) {
        if (notice.kind !== 'update') notices.dismiss()
      } else if (status() !== 'completed') {
        surface.collapse()
      }
    },

    click(): void {
      if (surface.getState().state !== 'expanded' && status() !== 'completed') surface.expand()
    },

    doubleClick(): void {
      timer.restartLast()
    },

    stop(): void {
      unsubscribe()
      unsubscribeSurface()
      cancelCollapse()
      if (statusDelay !== null) deps.clearTimeout(statusDelay)
      statusDelay = null
    },
  }
}

export type SurfaceController = ReturnType<typeof createSurfaceController>
