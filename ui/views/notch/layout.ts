// Which layout the notch takes, and the shape's size for it.

import type { TimerStatus } from '../../engine/timer/timerStore'
import type { SurfaceState } from '../../engine/notch/surfaceStore'

export type LayoutMode =
  | 'collapsed-idle'
  | 'collapsed-session'
  | 'expanded-prepare'
  | 'expanded-session'
  | 'expanded-completed'
  | 'push'

export interface LayoutInputs {
  noticeShown: boolean
  state: SurfaceState
  status: TimerStatus
}

/** First match wins: a notice outranks the card, the card outranks the collapsed session. */
export function layoutModeFor({ noticeShown, state, status }: LayoutInputs): LayoutMode {
  if (noticeShown) return 'push'
  if (state === 'expanded') {
    if (status === 'completed') return 'expanded-completed'
    if (status === 'running' || status === 'paused') return 'expanded-session'
    return 'expanded-prepare'
  }
  if (status === 'running' || status === 'paused' || status === 'break') return 'collapsed-session'
  return 'collapsed-idle'
}

export const isCollapsed = (mode: LayoutMode) => mode === 'collapsed-idle' || mode === 'collapsed-session'

export interface ShapeInputs {
  mode: LayoutMode
  state: SurfaceState
  notchWidth: number
  menuBarHeight: number
  /** The card content's last measured height, rounded up; null before the first measurement. */
  measuredHeight: number | null
  hasTasks: boolean
}

export interface ShapeSize {
  width: number
  height: number
  radius: number
}

function nominalHeight(mode: LayoutMode, hasTasks: boolean): number {
  switch (mode) {
    case 'expanded-prepare':
      return hasTasks ? 520 : 400
    case 'expanded-session':
      return 380
    case 'expanded-completed':
      return 330
    default:
      return 210
  }
}

export function shapeSize({
  mode,
  state,
  notchWidth,
  menuBarHeight,
  measuredHeight,
  hasTasks,
}: ShapeInputs): ShapeSize {
  if (mode === 'collapsed-idle') {
    return { width: notchWidth + (state === 'hover' ? 80 : 64), height: menuBarHeight, radius: 12 }
  }
  if (mode === 'collapsed-session') return { width: notchWidth + 120, height: menuBarHeight, radius: 12 }
  return {
    width: mode === 'push' ? 400 : 440,
    height: measuredHeight ?? nominalHeight(mode, hasTasks),
    radius: 20,
  }
}
