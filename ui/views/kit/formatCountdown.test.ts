import { describe, expect, it } from 'vitest'
import { formatCountdown } from './formatCountdown'
import { layoutPixels } from './pixelGlyphs'

describe('formatCountdown', () => {
  it.each([
    [0, '0:00'],
    [59_001, '1:00'],
    [25 * 60_000, '25:00'],
    [9 * 60_000 + 5_000, '9:05'],
    [3_600_000, '1:00:00'],
    [3_599_001, '1:00:00'],
    [3_600_000 + 61_000, '1:01:01'],
    [-5_000, '0:00'],
  ])('%i ms → %s', (ms, text) => {
    expect(formatCountdown(ms)).toBe(text)
  })
})

describe('layoutPixels', () => {
  it.each([
    ['25:00', 17],
    ['1', 3],
    ['1:00:00', 3 + 1 + 3 + 3 + 1 + 3 + 3 + 6],
    ['2h 5m', 3 + 3 + 1 + 3 + 3 + 4],
    ['4x', 3],
    ['', 0],
  ])('%s is %i pixels wide', (value, width) => {
    expect(layoutPixels(value).width).toBe(width)
  })

  it('draws the glyph rows with a dark column between glyphs', () => {
    // "1:" → 1 is .#. ##. .#. .#. ###, then a gap at x = 3, then the colon at x = 4.
    const lit = new Set(layoutPixels('1:').cells.map(([x, y]) => `${x},${y}`))
    const picture = [0, 1, 2, 3, 4].map((y) =>
      [0, 1, 2, 3, 4].map((x) => (lit.has(`${x},${y}`) ? '#' : '.')).join(''),
    )
    expect(picture).toEqual(['.#...', '##..#', '.#...', '.#..#', '###..'])
  })
})
