// The notch window's own session with the host: the measured geometry, the hover zone and its
// events, handing focus back, the wings the host plays, the native pop-up menu and quitting.

import { commands, events } from '../wireNames'
import type { HostChannel } from './channel'

export interface NotchGeometry {
  menuBarHeight: number
  notchWidth: number
  hasNotch: boolean
}

/** A box in the window's points. */
export interface WingBox {
  x: number
  y: number
  width: number
  height: number
}

/** The companion's picture from `at` (ms since the epoch) until the next key: sprite part names, glide
 * offsets, breath and opacity. */
export interface WingCompanionKey {
  at: number
  body: string
  face: readonly string[]
  overlay: readonly string[]
  dx: number
  dy: number
  sx: number
  sy: number
  opacity: number
}

/** The countdown's text from `at` until the next key. */
export interface WingCountdownKey {
  at: number
  text: string
  /** "#rrggbb" */
  color: string
  opacity: number
}

/** What the host plays in the collapsed shape while the page sleeps, up to `endsAt`. */
export interface WingTimeline {
  shape: WingBox
  radius: number
  endsAt: number
  companionBox: WingBox | null
  companion: readonly WingCompanionKey[]
  countdownPlace: { centerX: number; baseline: number; fontSize: number } | null
  countdown: readonly WingCountdownKey[]
  /** The first-run hint under the shape: its look and where it stands at rest, then its bob. */
  hintPlace: WingHintPlace | null
  hint: readonly { at: number; dy: number }[]
}

export interface WingHintPlace {
  text: string
  fontFamily: string
  left: number
  baseline: number
  fontSize: number
  letterSpacing: number
  /** "#rrggbb" */
  color: string
  opacity: number
}

/** Where a menu opened from the keyboard drops from, in whole window points. */
export interface MenuAnchor {
  x: number
  y: number
  width: number
  height: number
}

/** A pop-up menu entry: an item with its id, text and whether it can be chosen, or a separator. */
export type PopupMenuItem = { id: string; text: string; enabled: boolean } | { separator: true }

export function createNotchClient({ call, fire, subscribe }: HostChannel) {
  return {
    getGeometry: () => call(commands.getGeometry) as Promise<NotchGeometry>,
    setZone: (width: number, height: number): void =>
      fire(commands.setZone, { width: Math.round(width), height: Math.round(height) }),
    /**
     * The box the first-run hint paints under the shape, in whole points, or null once it is gone: without
     * a compositor the window is cut to what it paints, and this is the part apart from the shape.
     */
    setHintBox: (box: { x: number; y: number; width: number; height: number } | null): void =>
      fire(commands.setHintBox, box ? { shown: true, ...box } : { shown: false }),
    onNotchHover: (cb: (hovering: boolean) => void) => subscribe<boolean>(events.notchHover, cb),
    /** The notch window takes the keyboard, as a click on it would. */
    takeFocus: (): void => fire(commands.takeFocus),
    releaseFocus: (): void => fire(commands.releaseFocus),
    /** Whether the host can play the wings over the resting page; asked once, at load. */
    wingsPlayable: () => call(commands.wingsPlayable).then((yes) => yes === true),
    /** The host plays the timeline from now on (null hands the wings back); rejects where it cannot. */
    playWings: (timeline: WingTimeline | null) =>
      call(commands.playWings, timeline ? { shown: true, ...timeline } : { shown: false }).then(() => {}),
    /** The host's request for the next horizon, shortly before the one it plays runs out. */
    onWingsHorizon: (cb: () => void) => subscribe(events.wingsHorizon, () => cb()),
    onWindowBlur: (cb: () => void) => subscribe(events.windowBlur, () => cb()),
    /**
     * A native menu at the pointer, or dropping from `anchor` (a box in whole window points); answers the
     * chosen item's id, or null when none was chosen.
     */
    showPopupMenu: (items: PopupMenuItem[], anchor?: MenuAnchor) =>
      call(commands.popupMenu, anchor ? { items, anchor } : { items }).then((id) =>
        typeof id === 'string' ? id : null,
      ),
    quit: () => call(commands.processExit, { code: 0 }).then(() => {}),
  }
}

export type NotchClient = ReturnType<typeof createNotchClient>
