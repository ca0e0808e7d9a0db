// A notch environment for view tests: the composer's test environment and a recording host.

import { createAssistiveStore } from '../../../engine/assistive/assistiveStore'
import { createTestComposerEnvironment } from '../../composer/testing/testEnvironment'
import type { NotchEnvironment } from '../environment'
import { noNotices } from '../notices'
import { pageDrawnWings } from '../restingWings'

export function createTestNotchEnvironment({
  hour = 10,
  reducedMotion = true,
  settings = {} as Record<string, string>,
  screenReader = false,
} = {}) {
  const composer = createTestComposerEnvironment({ hour, settings })
  const calls: string[] = []
  const hover = new Set<(inside: boolean) => void>()
  const blur = new Set<() => void>()
  const geometry = { notchWidth: 190, menuBarHeight: 38, hasNotch: false }
  const env: NotchEnvironment = {
    ...composer.env,
    notices: noNotices,
    geometry: {
      getState: () => geometry,
      subscribe: () => () => {},
      start: () => () => {},
    },
    wings: pageDrawnWings,
    assistive: fixedAssistive(screenReader),
    host: {
      ...composer.env.host,
      setZone: (w, h) => calls.push(`setZone ${w}x${h}`),
      setHintBox: (box) =>
        calls.push(box ? `setHintBox ${box.x},${box.y} ${box.width}x${box.height}` : 'setHintBox none'),
      takeFocus: () => calls.push('takeFocus'),
      releaseFocus: () => calls.push('releaseFocus'),
      openWindow: (kind) => calls.push(`open ${kind}`),
      onNotchHover: (cb) => (hover.add(cb), () => hover.delete(cb)),
      onWindowBlur: (cb) => (blur.add(cb), () => blur.delete(cb)),
      showPopupMenu: async (items, anchor) => {
        const below = anchor ? ` below ${anchor.x},${anchor.y} ${anchor.width}x${anchor.height}` : ''
        calls.push(`menu ${items.length}${below}`)
        return null
      },
      quit: () => calls.push('quit'),
      restartToUpdate: () => calls.push('restartToUpdate'),
      getUpdateState: async () => ({ updater: false, readyVersion: null }),
      chooseUpdateEntry: (id) => calls.push(`chooseUpdateEntry ${id}`),
      getSetting: composer.getSetting,
      setSetting: composer.setSetting,
    },
    timers: {
      setTimeout: (fn, ms) => window.setTimeout(fn, ms),
      clearTimeout: (id) => window.clearTimeout(id),
    },
    prefersReducedMotion: () => reducedMotion,
  }
  return {
    env,
    calls,
    values: composer.values,
    rows: composer.rows,
    hover: (inside: boolean) => hover.forEach((cb) => cb(inside)),
    blur: () => blur.forEach((cb) => cb()),
  }
}

/** A desktop where a screen reader runs, or where nothing listens; it never changes during a test. */
function fixedAssistive(screenReader: boolean) {
  const store = createAssistiveStore()
  store.follow({
    status: () => Promise.resolve({ listening: screenReader, screenReader }),
    onChange: () => () => {},
  })
  return store
}
