import { describe, expect, it } from 'vitest'
import { drawnProgress, glides } from './SessionView'

describe('the session card progress bar', () => {
  it.each([
    // progress, device scale, drawn fraction of the 160-point track
    [0.5, 1, 0.5],
    [0.0031, 1, 0], // half a pixel: not drawn yet
    [0.0032, 1, 1 / 160],
    [0.0032, 2, 1 / 320],
    [1, 1.5, 1],
  ])('draws %f at scale %f as %f, in whole device pixels', (progress, scale, drawn) => {
    expect(drawnProgress(progress, scale)).toBeCloseTo(drawn, 12)
  })

  it.each([
    // from, to, scale, glides
    [null, 0.5, 1, false], // the first picture
    [10 / 160, 11 / 160, 1, false], // the steady one-pixel step
    [10 / 320, 11 / 320, 2, false],
    [10 / 160, 12 / 160, 1, true], // a jump glides as before
    [0.5, 0.25, 1, true],
    [0.5, 0.5, 1, false],
  ])('from %s to %f at scale %f glides: %s', (from, to, scale, expected) => {
    expect(glides(from, to, scale)).toBe(expected)
  })
})
