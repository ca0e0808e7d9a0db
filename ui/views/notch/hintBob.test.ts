import { describe, expect, it } from 'vitest'
import { HINT_BOB_PERIOD_MS, HINT_STEP_MS, hintBobAt, steppedChanges } from './hintBob'
import { runSteppedLoop } from './steppedLoop'

describe('hintBobAt', () => {
  it.each([
    [0, 0],
    [1_000, 3],
    [2_000, 0],
    [5_000, 3],
    [30_000, 0],
    [3_601_000, 3],
  ])('at %i ms the hint is %i points down: a bob every 2 s, for as long as it shows', (ms, points) => {
    expect(hintBobAt(ms)).toBe(points)
  })
})

describe('steppedChanges', () => {
  it('gives the instants the page’s stepped loop would draw, with what it would draw', () => {
    const start = 1_000_000
    let now = start + 1_500
    let due: { at: number; fn: () => void } | null = null
    const drawn: { at: number; value: number }[] = []
    runSteppedLoop(
      hintBobAt,
      HINT_STEP_MS,
      (value) => drawn.push({ at: now, value }),
      {
        now: () => now,
        setTimeout: (fn, ms) => ((due = { at: now + ms, fn }), 1),
        clearTimeout: () => (due = null),
      },
      start,
    )
    while (due !== null && (due as { at: number }).at <= start + 6_000) {
      const { at, fn } = due as { at: number; fn: () => void }
      now = at
      fn()
    }
    const [first, ...later] = drawn
    // Carried on from its start: 1.5 s into the bob it is on its way up.
    expect(first).toEqual({ at: start + 1_500, value: hintBobAt(1_500) })
    expect(steppedChanges((at) => hintBobAt(at - start), start + 1_500, start + 6_000, HINT_STEP_MS)).toEqual(
      later,
    )
    // Down 3 points and back in 2 s: six changes a bob.
    expect(later.length).toBeGreaterThanOrEqual(12)
  })

  it.each([
    ['from a step boundary', 1_000_000, 1_000_000],
    ['from between steps, appeared off the grid', 1_000_013, 999_987.25],
    ['over less than a period', 1_000_000, 999_990, 1_500],
  ])(
    'gives the same changes from one period of a repeating value, %s',
    (_, from, appeared, span = 60_000) => {
      let looks = 0
      const bob = (at: number) => (looks++, hintBobAt(at - appeared))
      const whole = steppedChanges(bob, from, from + span, HINT_STEP_MS)
      looks = 0
      expect(steppedChanges(bob, from, from + span, HINT_STEP_MS, HINT_BOB_PERIOD_MS)).toEqual(whole)
      expect(looks).toBeLessThanOrEqual(HINT_BOB_PERIOD_MS / HINT_STEP_MS + 1)
    },
  )
})
