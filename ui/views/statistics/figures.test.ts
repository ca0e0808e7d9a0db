import { describe, expect, it } from 'vitest'
import { litSegments, weekChangePercent } from './figures'

const MIN = 60_000

describe('litSegments', () => {
  it.each([
    ['nothing yet', 0, 120, 0],
    ['60 of 120 min', 60 * MIN, 120, 12],
    ['125 of 120 min', 125 * MIN, 120, 24],
    ['120 of 120 min', 120 * MIN, 120, 24],
    ['just under half a segment', 149_999, 120, 0],
    ['half a segment rounds up', 150_000, 120, 1],
    ['23.5 segments round up to all', 117.5 * MIN, 120, 24],
    ['23.49 segments', 117.45 * MIN, 120, 23],
    ['a fractional goal', 45 * 1000, 1.5, 12],
    ['a 90-minute goal', 45 * MIN, 90, 12],
  ])('%s → %i', (_name, todayMs, goal, lit) => {
    expect(litSegments(todayMs, goal)).toBe(lit)
  })
})

describe('weekChangePercent', () => {
  it.each([
    [90 * MIN, 60 * MIN, 50],
    [0, 60 * MIN, -100],
    [60 * MIN, 60 * MIN, 0],
    [180 * MIN, 60 * MIN, 200],
    // Halves toward +∞: +0.5 → 1, -0.5 → 0 (not -0), -1.5 → -1.
    [201, 200, 1],
    [199, 200, 0],
    [197, 200, -1],
    [1, 3, -67],
  ])('%i against %i → %i', (week, lastWeek, change) => {
    expect(Object.is(weekChangePercent(week, lastWeek), change)).toBe(true)
  })
})
