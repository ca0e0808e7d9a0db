import { act } from 'react'
import { createRoot, type Root } from 'react-dom/client'
import { afterEach, describe, expect, it } from 'vitest'
import { WindowHeader, WindowMoveContext } from './WindowChrome'

let root: Root | null = null
afterEach(() => {
  act(() => root?.unmount())
  root = null
  document.body.innerHTML = ''
})

describe('WindowHeader', () => {
  it('starts a window move on a primary press only', () => {
    const moves: number[] = []
    const container = document.body.appendChild(document.createElement('div'))
    root = createRoot(container)
    act(() =>
      root!.render(
        <WindowMoveContext.Provider value={() => moves.push(1)}>
          <WindowHeader title="Settings" />
        </WindowMoveContext.Provider>,
      ),
    )
    const header = container.querySelector('header')!
    const press = (button: number) =>
      header.dispatchEvent(new MouseEvent('mousedown', { button, bubbles: true, cancelable: true }))
    const results = [0, 1, 2].map((button) => {
      const before = moves.length
      press(button)
      return moves.length - before
    })
    expect(results).toEqual([1, 0, 0])
  })
})
