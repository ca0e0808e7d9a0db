// The notch window's own session with the host: the measured geometry, the hover zone and its
// events, handing focus back, the wings the host paints, the native pop-up menu and quitting.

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

/** The companion as the host paints it: the sprite's part names, glide offsets, breath and opacity. */
export interface WingCompanion {
  box: WingBox
  body: string
  face: readonly string[]
  overlay: readonly string[]
  dx: number
  dy: number
  sx: number
  sy: number
  opacity: number
}

export interface WingCountdown {
  text: string
  centerX: number
  baseline: number
  fontSize: number
  /** "#rrggbb" */
  color: string
  opacity: number
}

/** What the host paints in the collapsed shape while the page rests. */
export interface WingScene {
  shape: WingBox
  radius: number
  companion: WingCompanion | null
  countdown: WingCountdown | null
}

/** A pop-up menu entry: an item with its id, text and whether it can be chosen, or a separator. */
export type PopupMenuItem = { id: string; text: string; enabled: boolean } | { separator: true }

export function createNotchClient({ call, fire, subscribe }: HostChannel) {
  return {
    getGeometry: () => call(commands.getGeometry) as Promise<NotchGeometry>,
    setZone: (width: number, height: number): void =>
      fire(commands.setZone, { width: Math.round(width), height: Math.round(height) }),
    onNotchHover: (cb: (hovering: boolean) => void) => subscribe<boolean>(events.notchHover, cb),
    releaseFocus: (): void => fire(commands.releaseFocus),
    /** The host paints the wings from its next frame on (null hands them back); rejects where it cannot. */
    paintWings: (scene: WingScene | null) =>
      call(commands.paintWings, scene ? { shown: true, ...scene } : { shown: false }).then(() => {}),
    onWindowBlur: (cb: () => void) => subscribe(events.windowBlur, () => cb()),
    /** A native menu at the pointer; answers the chosen item's id, or null when none was chosen. */
    showPopupMenu: (items: PopupMenuItem[]) =>
      call(commands.popupMenu, { items }).then((id) => (typeof id === 'string' ? id : null)),
    quit: () => call(commands.processExit, { code: 0 }).then(() => {}),
  }
}

export type NotchClient = ReturnType<typeof createNotchClient>
