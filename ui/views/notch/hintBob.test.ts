import { describe, expect, it } from 'vitest'
import { HINT_BURST_EVERY_MS, HINT_BURST_MS, hintBobAt } from './hintBob'
import { runSteppedLoop } from './steppedLoop'

describe('hintBobAt', () => {
  it.each([
    [0, 0],
    [1_000, 3],
    [2_000, 0],
    [5_000, 3],
    [HINT_BURST_MS, 0],
    [30_000, 0],
    [HINT_BURST_EVERY_MS + 1_000, 3],
  ])('at %i ms the hint is %i points down', (ms, points) => {
    expect(hintBobAt(ms)).toBe(points)
  })

  it('draws nothing between bursts: the stepped loop shows no value and wakes at most once while it rests', () => {
    let now = 0
    let due: { at: number; fn: () => void } | null = null
    const shown: { at: number; value: number }[] = []
    const wakes: number[] = []
    runSteppedLoop(hintBobAt, 50, (value) => shown.push({ at: now, value }), {
      now: () => now,
      setTimeout: (fn, ms) => ((due = { at: now + ms, fn }), 1),
      clearTimeout: () => (due = null),
    })
    while (due !== null && (due as { at: number }).at <= 2 * HINT_BURST_EVERY_MS) {
      const { at, fn } = due as { at: number; fn: () => void }
      now = at
      wakes.push(at)
      fn()
    }
    const resting = (at: number) => at % HINT_BURST_EVERY_MS > HINT_BURST_MS
    expect(shown.filter(({ at }) => resting(at))).toEqual([])
    // Three bobs of six steps in each burst, the first value shown at once.
    expect(shown).toHaveLength(1 + 2 * 18)
    expect(wakes.filter(resting).length).toBeLessThanOrEqual(2)
  })
})
