import { act } from 'react'
import { createRoot } from 'react-dom/client'
import { afterEach, describe, expect, it } from 'vitest'
import { initialTimerRecord, timerStore } from '../engine/timer/timerStore'
import { WindowRoot } from './WindowRoot'

Object.assign(globalThis, { IS_REACT_ACT_ENVIRONMENT: true })

let cleanup: (() => void) | undefined
afterEach(() => cleanup?.())

function render(search: string): HTMLElement {
  const container = document.createElement('div')
  const root = createRoot(container)
  act(() => root.render(<WindowRoot search={search} />))
  cleanup = () => act(() => root.unmount())
  return container
}

describe('WindowRoot', () => {
  it.each([
    ['', null, 'main'],
    ['?window=main', null, 'main'],
    ['?window=settings', 'Settings', null],
    ['?window=statistics', 'Statistics', null],
    ['?window=unknown', null, null],
  ])('%j shows heading %j and root %j', (search, heading, root) => {
    const container = render(search)
    expect(container.querySelector('h1')?.textContent ?? null).toBe(heading)
    expect(container.querySelector('[data-window]')?.getAttribute('data-window') ?? null).toBe(root)
    if (heading === null && root === null) expect(container.innerHTML).toBe('')
  })
  it.each([
    ['', 'completed'],
    ['?window=main', 'completed'],
    ['?window=settings', 'running'],
    ['?window=statistics', 'running'],
  ])('%j ends an overdue session only in the main window (%s)', async (search, status) => {
    render(search)
    try {
      await act(async () => {
        timerStore.merge({ status: 'running', task: 'Focus', startedAt: Date.now() - 30 * 60_000, endsAt: Date.now() - 1 })
      })
      expect(timerStore.getState().status).toBe(status)
    } finally {
      timerStore.merge({ ...initialTimerRecord })
    }
  })
})
