import { describe, expect, it } from 'vitest'
import { fillLeakyNoise } from './noise'

describe('fillLeakyNoise', () => {
  it('integrates white noise drawn from -1 to 1 with a leak, scaled by 3.5', () => {
    const draws = [0.5, 1, 0, 0.75] // white: 0, 1, -1, 0.5
    const data = new Float32Array(4)
    fillLeakyNoise(data, () => draws.shift()!)
    const expected = [0, 0.0686274509804, -0.0013456362937, 0.0329944742218]
    expected.forEach((value, i) => expect(data[i]).toBeCloseTo(value, 7))
  })

  it('settles at 3.5 under a constant full-scale input', () => {
    const steady = new Float32Array(2_000)
    fillLeakyNoise(steady, () => 1)
    expect(steady[1_999]).toBeCloseTo(3.5, 5)
  })
})
