import { describe, expect, it } from 'vitest'
import { gestureFrames, peekFrames, totalMs, walkFrames, type FacePart } from './sprite'

describe('walkFrames', () => {
  const face: FacePart[] = ['eyeRings', 'pupilRest']
  it.each([
    [0, 12, [2, 4, 6, 8, 10, 12]],
    [0, 36, [2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 32, 34, 36]],
    [18, 0, [16, 14, 12, 10, 8, 6, 4, 2, 1, 0]],
    [34, 0, [32, 30, 28, 26, 24, 22, 20, 18, 16, 14, 12, 10, 8, 6, 4, 2, 1, 0]],
  ])('from %i to %i strides by 4 with lifted half-steps on alternating feet', (from, to, dxs) => {
    const frames = walkFrames(from, to, face)
    expect(frames.map((f) => f.dx)).toEqual(dxs)
    frames.forEach((f, i) => {
      const stride = Math.floor(i / 2)
      const halfStep = i % 2 === 0
      expect(f.ms).toBe(170)
      expect(f.dy).toBe(halfStep ? -0.7 : 0)
      expect(f.body).toBe(halfStep ? (stride % 2 === 0 ? 'bodyStepLeft' : 'bodyStepRight') : 'body')
    })
  })
})

describe('durations', () => {
  it.each([
    ['peek with a notch', peekFrames(true), 9680],
    ['peek without a notch', peekFrames(false), 5560],
    ['sidestep', gestureFrames.sidestep, 6 * 170 + 700 + 6 * 170],
  ])('%s lasts %i ms', (_, frames, ms) => {
    expect(totalMs(frames)).toBe(ms)
  })

  it('peek hides inside the notch only when there is one', () => {
    const hidden = (frames: ReturnType<typeof peekFrames>) => frames.filter((f) => f.face.length === 0)
    expect(hidden(peekFrames(true))).toEqual([expect.objectContaining({ dx: 36, ms: 1400 })])
    expect(hidden(peekFrames(false))).toEqual([])
    expect(Math.max(...peekFrames(false).map((f) => f.dx))).toBe(18)
  })
})
