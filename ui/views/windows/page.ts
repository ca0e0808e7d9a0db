// What every window's composition root starts from: the page's one transport, the browser
// window around it and the clock; and what a WebDriver-driven page lets the driver reach.

import type { Bridge } from '../../engine/host/bridge'
import type { DataLayer } from '../../engine/database/dataLayer'
import type { NotchGeometry } from '../../engine/host/notchClient'
import type { Transport } from '../../engine/transport'
import type { CompanionEnvironment } from '../companion/environment'
import { createNotchPresence } from '../companion/notchPresence'
import { browserScheduler } from '../companion/scheduler'

/** The parts of the browser window the roots use; tests may pass the test page's own window. */
export interface PageWindow {
  navigator: { webdriver: boolean }
  devicePixelRatio: number
  matchMedia?(query: string): { matches: boolean }
  setInterval(fn: () => void, ms: number): number
  clearInterval(id: number): void
  setTimeout(fn: () => void, ms: number): number
  clearTimeout(id: number): void
  requestAnimationFrame(fn: () => void): number
  cancelAnimationFrame(id: number): void
  /** The clock that only moves forward with the time that passes, whatever the wall clock is set to. */
  performance: { now(): number }
}

export interface PageDeps {
  transport: Transport
  win: PageWindow
  now: () => number
}

export const prefersReducedMotion = (win: PageWindow) =>
  win.matchMedia?.('(prefers-reduced-motion: reduce)').matches === true

/** The window's one-shot timers, for the stores and controllers that take them injected. */
export function pageTimers(win: PageWindow) {
  return {
    setTimeout: (fn: () => void, ms: number) => win.setTimeout(fn, ms),
    clearTimeout: (id: number) => win.clearTimeout(id),
  }
}

/** A companion drawn in this window, moved by `stores`, placed by the host's notch geometry. */
export function pageCompanion(
  win: PageWindow,
  stores: Pick<CompanionEnvironment, 'timer' | 'gestures' | 'surface'>,
  getGeometry: () => Promise<NotchGeometry>,
): CompanionEnvironment {
  return {
    ...stores,
    notch: createNotchPresence(getGeometry),
    scheduler: browserScheduler,
    random: Math.random,
    prefersReducedMotion: () => prefersReducedMotion(win),
    devicePixelRatio: () => win.devicePixelRatio || 1,
  }
}

/** On a page driven by WebDriver (end-to-end tests, benchmarks), puts `value` where the driver finds it. */
export function exposeToDriver(
  win: PageWindow,
  name: '__ombrelBridge' | '__ombrelTimer' | '__ombrelWings',
  value: unknown,
): void {
  if (win.navigator.webdriver) (win as unknown as Record<string, unknown>)[name] = value
}

/**
 * The one flat object the driver's scripts call (`bridge.db.setSetting`, `bridge.emit`, `bridge.getStats`, …):
 * the host clients' members side by side with the window's database layer.
 */
export function driverBridge(bridge: Bridge, data: DataLayer) {
  return {
    ...bridge.notch,
    ...bridge.tray,
    ...bridge.workspace,
    onStateChanged: bridge.storage.onStateChanged,
    db: data.db,
    getStats: data.getStats,
    getRecentSessions: data.getRecentSessions,
  }
}
