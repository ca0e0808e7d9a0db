import { act } from 'react'
import { createRoot } from 'react-dom/client'
import { afterEach, describe, expect, it } from 'vitest'
import { CompanionSprite } from './CompanionSprite'
import { gestureFrames, moodFrames, type Frame } from './sprite'

Object.assign(globalThis, { IS_REACT_ACT_ENVIRONMENT: true })

let cleanup: (() => void) | undefined
afterEach(() => cleanup?.())

function draw(frame: Frame, breath = { sx: 1, sy: 1 }): SVGSVGElement {
  const container = document.createElement('div')
  const root = createRoot(container)
  act(() => root.render(<CompanionSprite frame={frame} size={20} breath={breath} />))
  cleanup = () => act(() => root.unmount())
  return container.querySelector('svg')!
}

/** The colour of every sprite cell, painting the rectangles in document order. */
function paint(svg: Element): Map<string, string> {
  const cells = new Map<string, string>()
  for (const rect of svg.querySelectorAll('rect')) {
    const fill = rect.parentElement?.closest('[fill]')?.getAttribute('fill') ?? 'none'
    const [x, y, w, h] = ['x', 'y', 'width', 'height'].map((name) => Number(rect.getAttribute(name))) as [
      number,
      number,
      number,
      number,
    ]
    for (let i = 0; i < w; i++) for (let j = 0; j < h; j++) cells.set(`${x + i},${y + j}`, fill)
  }
  return cells
}

// The status item's icon, drawn from the same sprite: lit cells by grid row, ranges inclusive.
const TRAY_ICON_ROWS: Record<number, [number, number][]> = {
  3: [
    [4, 6],
    [13, 15],
  ],
  4: [[3, 16]],
  5: [[2, 17]],
  6: [[2, 17]],
  7: [
    [2, 5],
    [8, 12],
    [15, 17],
  ],
  8: [
    [2, 4],
    [6, 7],
    [9, 11],
    [13, 14],
    [16, 17],
  ],
  9: [
    [2, 4],
    [6, 6],
    [9, 11],
    [13, 13],
    [16, 17],
  ],
  10: [
    [2, 5],
    [8, 12],
    [15, 17],
  ],
  11: [[2, 17]],
  12: [
    [2, 8],
    [11, 17],
  ],
  13: [[3, 16]],
  14: [[4, 15]],
  15: [
    [5, 7],
    [12, 14],
  ],
}

describe('CompanionSprite', () => {
  it('the resting sprite lights exactly the cells of the status icon', () => {
    const expected: string[] = []
    for (const [row, ranges] of Object.entries(TRAY_ICON_ROWS)) {
      for (const [from, to] of ranges) for (let x = from; x <= to; x++) expected.push(`${x},${row}`)
    }
    const lit = [...paint(draw(moodFrames.neutral[0]!))]
      .filter(([, fill]) => fill === '#fff')
      .map(([cell]) => cell)
    expect(lit.sort()).toEqual(expected.sort())
  })

  it('looking right leaves both eye rings empty, with the pupils on their right edges', () => {
    const cells = paint(draw(gestureFrames.lookAround[1]!))
    const insides = ['6,8', '7,8', '6,9', '7,9', '13,8', '14,8', '13,9', '14,9']
    expect(insides.map((cell) => cells.get(cell))).toEqual(insides.map(() => '#fff'))
    expect(['8,9', '15,9'].map((cell) => cells.get(cell))).toEqual(['#0a0a0c', '#0a0a0c'])
  })

  it('breathes body and face about the bottom centre, and leaves the overlay alone', () => {
    const svg = draw(moodFrames.happy[0]!, { sx: 0.98, sy: 1.04 })
    const breath = svg.querySelector('[data-part="breath"]')!
    expect(breath.getAttribute('transform')).toBe('translate(10 16) scale(0.98 1.04) translate(-10 -16)')
    const overlay = [...svg.querySelectorAll('rect')].filter((rect) => !breath.contains(rect))
    // Both sparkles, drawn outside the 16 × 13 frame, in white.
    expect(overlay.map((rect) => `${rect.getAttribute('x')},${rect.getAttribute('y')}`).sort()).toEqual(
      ['1,0', '0,1', '1,1', '2,1', '1,2', '18,0', '17,1', '18,1', '19,1', '18,2'].sort(),
    )
    expect(overlay[0]!.parentElement!.getAttribute('fill')).toBe('#fff')
  })
})
