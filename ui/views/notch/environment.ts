// Everything the notch view and its cards read and call outside themselves, in one injectable
// record. The window's composition root builds it; tests build their own.

import { createContext, useContext } from 'react'
import type { AssistiveStore } from '../../engine/assistive/assistiveStore'
import type { GeometryReader } from '../../engine/notch/geometry'
import type { MenuAnchor } from '../../engine/host/notchClient'
import type { SecondaryWindow } from '../../engine/host/workspaceClient'
import type { TrayUpdateEntry, UpdateState } from '../../engine/host/trayClient'
import type { ComposerEnvironment, ComposerHost } from '../composer/environment'
import type { PopupItem } from './contextMenu'
import type { NoticeSource } from './notices'
import type { RestingWings } from './restingWings'

export interface NotchHost extends ComposerHost {
  setZone(width: number, height: number): void
  setHintBox(box: { x: number; y: number; width: number; height: number } | null): void
  /** The notch window takes the keyboard, as a click on it would: a card opened by hover, a key or an assistive technology. */
  takeFocus(): void
  releaseFocus(): void
  openWindow(kind: SecondaryWindow): void
  onNotchHover(cb: (inside: boolean) => void): () => void
  onWindowBlur(cb: () => void): () => void
  /** Shows a native menu at the pointer, or dropping from `anchor`; the chosen item's id, or null. */
  showPopupMenu(items: PopupItem[], anchor?: MenuAnchor): Promise<string | null>
  quit(): void
  /** Restarts into the installed update; the window goes with it. */
  restartToUpdate(): void
  /** What the status item's update entries offer now. */
  getUpdateState(): Promise<UpdateState>
  /** What the status item's update entry does; fire-and-forget. */
  chooseUpdateEntry(id: TrayUpdateEntry): void
  getSetting(key: string): Promise<string | null>
  setSetting(key: string, value: string | null): Promise<void>
}

export interface NotchEnvironment extends ComposerEnvironment {
  notices: NoticeSource
  geometry: Pick<GeometryReader, 'getState' | 'subscribe' | 'start'>
  /** Who draws the collapsed wings: the page, or the host while the shape rests. */
  wings: RestingWings
  /** Whether an assistive technology listens, and whether it is a screen reader. */
  assistive: Pick<AssistiveStore, 'getState' | 'subscribe'>
  host: NotchHost
  /** The window's one-shot timers. */
  timers: {
    setTimeout(fn: () => void, ms: number): number
    clearTimeout(id: number): void
  }
  prefersReducedMotion(): boolean
}

export const NotchEnvironmentContext = createContext<NotchEnvironment | null>(null)

/** The environment its window's root provides; a notch view outside one is a wiring fault. */
export function useNotchEnvironment(): NotchEnvironment {
  const env = useContext(NotchEnvironmentContext)
  if (env === null) throw new Error('a notch view was rendered without its window’s environment')
  return env
}
