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
  it('reports only the whole-point changes of a slow motion', () => {
    let now = 0
    let tick = () => {}
    const shown: number[] = []
    runSteppedLoop((t) => swingAt(t, 1000, 0, 3), 50, (v) => shown.push(v), {
      now: () => now,
      setInterval: (fn) => ((tick = fn), 1),
      clearInterval: () => {},
    })
    for (let i = 0; i < 40; i++) {
      now += 50
      tick()
    }
    // 40 checks over one 2 s cycle: down 0..3 and back, each value once per pass.
    expect(shown).toEqual([0, 1, 2, 3, 2, 1, 0])
  })
})
