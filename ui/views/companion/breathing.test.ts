import { describe, expect, it } from 'vitest'
import {
  breathCycleFor,
  breathDepth,
  breathSteps,
  calmBreath,
  easeInOut,
  livelyBreath,
  playBreath,
  type BreathCycle,
  type BreathScale,
} from './breathing'
import { createFakeScheduler } from './testing/fakeScheduler'
import type { Mood } from './sprite'

/** Device pixels the top edge rises and each side comes in, for a scale on a sprite of `size` points. */
const outline = ({ sx, sy }: BreathScale, size: number, ratio: number) => {
  const device = (size / 16) * ratio
  return [(sy - 1) * 13 * device, (1 - sx) * 8 * device] as const
}

describe('the smooth curve', () => {
  it.each([
    [0.1, 0.0197],
    [0.25, 0.1292],
    [0.4, 0.3319],
    [0.5, 0.5],
    [0.75, 0.8708],
  ])('ease-in-out at %f is %f', (t, value) => {
    expect(easeInOut(t)).toBeCloseTo(value, 4)
  })

  it('breathes in over the first half of the cycle and out over the second', () => {
    expect([0, 0.125, 0.5, 0.875, 1].map((p) => breathDepth(p))).toEqual([
      0,
      easeInOut(0.25),
      1,
      easeInOut(0.25),
      0,
    ])
  })

  it.each<[Mood, BreathCycle]>([
    ['neutral', livelyBreath],
    ['attentive', livelyBreath],
    ['happy', livelyBreath],
    ['focused', calmBreath],
    ['sleepy', calmBreath],
    ['relaxed', calmBreath],
  ])('%s breathes on the matching cycle', (mood, cycle) => {
    expect(breathCycleFor(mood)).toBe(cycle)
  })
})

describe('breathSteps', () => {
  // [top edge up, each side in], in device pixels, step by step over one cycle.
  it.each<[string, BreathCycle, number, number, [number, number][]]>([
    [
      '20 pt',
      livelyBreath,
      20,
      1,
      [
        [0, 0],
        [1, 0],
        [0, 0],
      ],
    ],
    ['20 pt, calm', calmBreath, 20, 1, [[0, 0]]],
    [
      '44 pt, calm',
      calmBreath,
      44,
      1,
      [
        [0, 0],
        [1, 0],
        [0, 0],
      ],
    ],
    [
      '48 pt',
      livelyBreath,
      48,
      1,
      [
        [0, 0],
        [1, 0],
        [2, 0],
        [1, 0],
        [0, 0],
      ],
    ],
    [
      '44 pt at 2×',
      livelyBreath,
      44,
      2,
      [
        [0, 0],
        [1, 0],
        [2, 0],
        [2, 1],
        [3, 1],
        [2, 1],
        [2, 0],
        [1, 0],
        [0, 0],
      ],
    ],
  ])('%s moves the outline by whole device pixels only', (_, cycle, size, ratio, expected) => {
    const steps = breathSteps(cycle, size, ratio)
    const moved = steps.map((step) => outline(step, size, ratio))
    for (const [up, inward] of moved) {
      expect(up).toBeCloseTo(Math.round(up), 9)
      expect(inward).toBeCloseTo(Math.round(inward), 9)
    }
    expect(moved.map(([up, inward]) => [Math.round(up), Math.round(inward)])).toEqual(expected)
  })

  it.each([
    [livelyBreath, 20, 1],
    [livelyBreath, 48, 1],
    [calmBreath, 48, 2],
    [livelyBreath, 44, 2],
  ])(
    'stays within half a device pixel of the smooth curve at every millisecond (%o, %i pt, %i×)',
    (cycle, size, ratio) => {
      const steps = breathSteps(cycle, size, ratio)
      let index = 0
      let worst = 0
      for (let t = 0; t < cycle.periodMs; t++) {
        while (index + 1 < steps.length && steps[index + 1]!.atMs <= t) index++
        const depth = breathDepth(t / cycle.periodMs)
        const smooth = outline(
          { sx: 1 - (1 - cycle.peakX) * depth, sy: 1 + (cycle.peakY - 1) * depth },
          size,
          ratio,
        )
        const drawn = outline(steps[index]!, size, ratio)
        worst = Math.max(worst, Math.abs(drawn[0] - smooth[0]), Math.abs(drawn[1] - smooth[1]))
      }
      expect(worst).toBeLessThanOrEqual(0.5)
    },
  )
})

describe('playBreath', () => {
  it('draws only at the steps, cycle after cycle, and not at the wrap-around', () => {
    const clock = createFakeScheduler(1000)
    const steps = breathSteps(livelyBreath, 20, 1)
    const drawn: [number, BreathScale][] = []
    playBreath(steps, livelyBreath.periodMs, clock, (scale) => drawn.push([clock.now() - 1000, scale]))
    clock.advance(3 * livelyBreath.periodMs)
    const [rest, peak] = [steps[0]!, steps[1]!]
    const scale = (s: BreathScale) => ({ sx: s.sx, sy: s.sy })
    expect(drawn).toEqual([
      [0, scale(rest)],
      [peak.atMs, scale(peak)],
      [steps[2]!.atMs, scale(rest)],
      [8000 + peak.atMs, scale(peak)],
      [8000 + steps[2]!.atMs, scale(rest)],
      [16000 + peak.atMs, scale(peak)],
      [16000 + steps[2]!.atMs, scale(rest)],
    ])
  })

  it('keeps no timer when the outline never moves, and none after stopping', () => {
    const clock = createFakeScheduler()
    const still = playBreath(breathSteps(calmBreath, 20, 1), calmBreath.periodMs, clock, () => {})
    expect(clock.pending()).toBe(0)
    still()
    const stop = playBreath(breathSteps(livelyBreath, 20, 1), livelyBreath.periodMs, clock, () => {})
    expect(clock.pending()).toBe(1)
    stop()
    expect(clock.pending()).toBe(0)
  })
})
