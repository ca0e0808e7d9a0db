// The geometry the notch surface draws with: what the host measured, with the user's size overrides.

import { createStore } from 'zustand/vanilla'
import type { NotchGeometry } from '../host/notchClient'
import { settings } from '../settings'

export const defaultGeometry: Readonly<NotchGeometry> = {
  menuBarHeight: 38,
  notchWidth: 190,
  hasNotch: false,
}

export type SizeKey = 'notchWidth' | 'notchHeight'
const sizeKeys: readonly SizeKey[] = ['notchWidth', 'notchHeight']

export interface GeometrySources {
  getGeometry(): Promise<NotchGeometry>
  /** The stored text of a setting; null when there is none. */
  getSetting(key: SizeKey): Promise<string | null>
  /** Calls back with the key of every setting written by any window; returns the unsubscribe. */
  onStateChanged(cb: (key: string) => void): () => void
}

export interface GeometryReader {
  /** The effective geometry; the same object until a value changes. */
  getState(): NotchGeometry
  subscribe(listener: (next: NotchGeometry, previous: NotchGeometry) => void): () => void
  /**
   * For the view that uses the geometry, when it appears: asks the host once, reads the overrides and
   * follows their changes. Returns what to call when the view goes away; answers after that are dropped.
   */
  start(): () => void
}

export function createGeometryReader(sources: GeometrySources): GeometryReader {
  let measured: NotchGeometry = { ...defaultGeometry }
  const overrides: Record<SizeKey, number | null> = { notchWidth: null, notchHeight: null }
  const store = createStore<NotchGeometry>()(() => ({ ...defaultGeometry }))

  const publish = () => {
    const next: NotchGeometry = {
      menuBarHeight: overrides.notchHeight ?? measured.menuBarHeight,
      notchWidth: overrides.notchWidth ?? measured.notchWidth,
      hasNotch: measured.hasNotch,
    }
    const current = store.getState()
    const same =
      next.menuBarHeight === current.menuBarHeight &&
      next.notchWidth === current.notchWidth &&
      next.hasNotch === current.hasNotch
    // Unchanged values keep the same object, so a view does not repaint for nothing.
    if (!same) store.setState(next, true)
  }

  // Every read gets a ticket; only the latest read of a key may land, whatever order the answers come in.
  const tickets: Record<SizeKey, number> = { notchWidth: 0, notchHeight: 0 }
  let run = 0

  return {
    getState: store.getState,
    subscribe: (listener) => store.subscribe(listener),
    start() {
      const thisRun = ++run
      const live = () => thisRun === run

      const readOverride = (key: SizeKey) => {
        const ticket = ++tickets[key]
        sources.getSetting(key).then(
          (text) => {
            if (!live() || ticket !== tickets[key]) return
            overrides[key] = settings[key].read(text)
            publish()
          },
          () => {}, // a failed read leaves what was known
        )
      }

      sources.getGeometry().then(
        (geometry) => {
          if (!live()) return
          measured = geometry
          publish()
        },
        () => {}, // a failed request leaves the defaults
      )
      for (const key of sizeKeys) readOverride(key)
      const unsubscribe = sources.onStateChanged((key) => {
        if (live() && (sizeKeys as readonly string[]).includes(key)) readOverride(key as SizeKey)
      })

      return () => {
        if (thisRun === run) run++
        unsubscribe()
      }
    },
  }
}
