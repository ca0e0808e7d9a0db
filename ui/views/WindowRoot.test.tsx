import { act } from 'react'
import { createRoot } from 'react-dom/client'
import { afterEach, describe, expect, it, vi } from 'vitest'
import { createShellTransport } from '../engine/transport'
import { composeWindow, WindowRoot, type ComposedWindow } from './WindowRoot'

Object.assign(globalThis, { IS_REACT_ACT_ENVIRONMENT: true })

let cleanup: (() => void) | undefined
afterEach(() => cleanup?.())

// A page without a host: every command fails, as in a plain browser.
const compose = (search: string) =>
  composeWindow(search, { transport: createShellTransport({}), win: window, now: Date.now })

function render(composed: ComposedWindow): HTMLElement {
  const container = document.createElement('div')
  const root = createRoot(container)
  act(() => root.render(<WindowRoot window={composed} />))
  cleanup = () => act(() => root.unmount())
  return container
}

describe('WindowRoot', () => {
  it.each([
    ['', null, 'main'],
    ['?window=main', null, 'main'],
    ['?window=settings', 'Settings', 'settings'],
    ['?window=statistics', 'Statistics', 'statistics'],
    ['?window=unknown', null, 'main'],
    ['?window=Settings', null, 'main'],
    ['?window=', null, 'main'],
    ['?kind=settings', null, 'main'],
    ['?window=statistics&window=settings', 'Statistics', 'statistics'],
  ])('%j shows heading %j and root %j', (search, heading, root) => {
    const container = render(compose(search))
    expect(container.querySelector('h1')?.textContent ?? null).toBe(heading)
    expect(container.querySelector('[data-window]')?.getAttribute('data-window') ?? null).toBe(root)
  })
  it.each([
    ['', 'completed'],
    ['?window=main', 'completed'],
    ['?window=settings', 'no timer'],
    ['?window=statistics', 'no timer'],
  ])('%j ends an overdue session only in the main window (%s)', async (search, status) => {
    const composed = compose(search)
    render(composed)
    const timer = composed.kind === 'main' ? composed.notch.timer : null
    await act(async () => {
      timer?.merge({
        status: 'running',
        task: 'Focus',
        startedAt: Date.now() - 30 * 60_000,
        endsAt: Date.now() - 1,
      })
    })
    expect(timer?.getState().status ?? 'no timer').toBe(status)
  })
  it.each(['', '?window=settings', '?window=statistics'])(
    '%j reaches the database through its own host clients',
    async (search) => {
      const composed = compose(search)
      await expect(composed.data.db.getSetting('hardBlock')).rejects.toMatchObject({
        name: 'HostError',
        message: 'no host message handler',
        command: 'shell:sql.load',
      })
    },
  )

  it.each<[string, string, KeyboardEventInit, boolean]>([
    ['?window=settings', 'Escape', { key: 'Escape' }, true],
    ['?window=statistics', 'Ctrl+W', { key: 'w', ctrlKey: true }, true],
    ['?window=settings', 'Shift+Escape', { key: 'Escape', shiftKey: true }, false],
    ['?window=statistics', 'W alone', { key: 'w' }, false],
    ['', 'Escape in the notch, which folds its card instead', { key: 'Escape' }, false],
  ])('%j: %s closes the window: %s', (search, _, init, closes) => {
    const close = vi.spyOn(window, 'close').mockImplementation(() => {})
    try {
      render(compose(search))
      act(() => {
        window.dispatchEvent(new KeyboardEvent('keydown', { ...init, bubbles: true, cancelable: true }))
      })
      expect(close.mock.calls.length > 0).toBe(closes)
    } finally {
      close.mockRestore()
    }
  })
})
