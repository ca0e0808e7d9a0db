import { describe, expect, it } from 'vitest'
import { runSteppedLoop, swingAt } from './steppedLoop'

describe('swingAt', () => {
  it.each([
    [0, -8],
    [37_500, 0],
    [75_000, 8],
    [112_500, 0],
    [150_000, -8],
  ])('the sheen drift at %i ms is %i points', (ms, x) => {
    expect(swingAt(ms, 75_000, -8, 8)).toBe(x)
  })
})

describe('runSteppedLoop', () => {
  it('wakes only at the whole-point changes of a slow motion', () => {
    let now = 0
    let due: { at: number; fn: () => void } | null = null
    const shown: number[] = []
    const wakes: number[] = []
    runSteppedLoop(
      (t) => swingAt(t, 1000, 0, 3),
      50,
      (v) => shown.push(v),
      {
        now: () => now,
        setTimeout: (fn, ms) => ((due = { at: now + ms, fn }), 1),
        clearTimeout: () => (due = null),
      },
    )
    while (due !== null && (due as { at: number }).at <= 4000) {
      const { at, fn } = due as { at: number; fn: () => void }
      now = at
      wakes.push(at)
      fn()
    }
    // Two 2 s cycles: down 0..3 and back, each value once per pass, and no wake-up in between.
    expect(shown).toEqual([0, 1, 2, 3, 2, 1, 0, 1, 2, 3, 2, 1, 0])
    expect(wakes).toHaveLength(12)
  })

  it('stops waking once stopped', () => {
    let cleared = false
    const stop = runSteppedLoop(
      (t) => swingAt(t, 1000, 0, 3),
      50,
      () => {},
      {
        now: () => 0,
        setTimeout: () => 7,
        clearTimeout: (id) => (cleared = id === 7),
      },
    )
    stop()
    expect(cleared).toBe(true)
  })
})
