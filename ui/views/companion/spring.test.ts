import { describe, expect, it } from 'vitest'
import { createFakeScheduler } from './testing/fakeScheduler'
import {
  horizontalSpring,
  playSteppedSpring,
  SETTLE_MS,
  springAt,
  verticalSpring,
  type SpringConfig,
} from './spring'

describe('springAt', () => {
  // The closed form must satisfy y'' = −k·y − c·y' with the given start, in every damping regime.
  it.each<[string, SpringConfig]>([
    ['vertical', verticalSpring],
    ['horizontal', horizontalSpring],
    ['critically damped', { stiffness: 100, damping: 20 }],
    ['overdamped', { stiffness: 100, damping: 30 }],
  ])('%s solves the spring equation', (_, config) => {
    const [y0, v0, h] = [1.5, -4, 1e-5]
    expect(springAt(config, y0, v0, 0).y).toBeCloseTo(y0, 12)
    expect(springAt(config, y0, v0, 0).v).toBeCloseTo(v0, 12)
    for (const t of [0.01, 0.05, 0.1, 0.2, 0.4]) {
      const { y, v } = springAt(config, y0, v0, t)
      const ahead = springAt(config, y0, v0, t + h)
      const behind = springAt(config, y0, v0, t - h)
      expect((ahead.y - behind.y) / (2 * h)).toBeCloseTo(v, 4)
      expect((ahead.v - behind.v) / (2 * h)).toBeCloseTo(-config.stiffness * y - config.damping * v, 2)
    }
  })
})

describe('playSteppedSpring', () => {
  function trace(config: SpringConfig, devicePerUnit: number, moves: [number, number][], cadenceMs = 0) {
    const clock = createFakeScheduler()
    const drawn: [number, number][] = []
    const spring = playSteppedSpring(
      config,
      devicePerUnit,
      clock,
      (units) => drawn.push([clock.now(), units]),
      0,
      cadenceMs,
    )
    for (const [atMs, target] of moves) {
      clock.advance(atMs - clock.now())
      spring.moveTo(target)
    }
    clock.advance(SETTLE_MS + 1000)
    return { drawn, pending: clock.pending() }
  }

  it.each<[string, SpringConfig, number, [number, number][], number[]]>([
    // A one-pixel hop at 20 points moves 1.25 device pixels: the overshoot stays inside the pixel.
    [
      'a hop up and back at 20 pt',
      verticalSpring,
      1.25,
      [
        [0, -1],
        [300, 0],
      ],
      [-0.8, 0],
    ],
    [
      'a half-pixel dip at 44 pt',
      verticalSpring,
      2.75,
      [
        [0, -0.5],
        [1000, 0],
      ],
      [-1 / 2.75, -2 / 2.75, -1 / 2.75, 0],
    ],
  ])('%s redraws only at device pixels', (_, config, devicePerUnit, moves, expected) => {
    const { drawn, pending } = trace(config, devicePerUnit, moves)
    expect(drawn.map(([, units]) => units)).toEqual(expected.map((units) => expect.closeTo(units, 9)))
    expect(pending).toBe(0)
  })

  const walk: [number, number][] = [
    [0, 2],
    [170, 4],
    [340, 6],
    [510, 8],
    [680, 36],
    [2000, -1.3],
    [2170, 0],
  ]

  it.each([
    ['a 36-pixel walk out and back at 20 pt', horizontalSpring, 1.25, 0],
    ['the same at 48 pt on a 2× screen', horizontalSpring, 6, 0],
    ['a stretch at 44 pt', verticalSpring, 2.75, 0],
    ['the walk at 20 pt on an 83 ms beat', horizontalSpring, 1.25, 83],
    ['a stretch at 20 pt on an 83 ms beat', verticalSpring, 1.25, 83],
  ])(
    '%s: every redraw is a whole device pixel within half a pixel of the spring, and it ends on target',
    (_, config, devicePerUnit, cadenceMs) => {
      const { drawn, pending } = trace(config, devicePerUnit, walk, cadenceMs)
      // Replay the continuous motion the same way and compare at each redraw.
      let [target, start, y0, v0] = [0, 0, 0, 0]
      let m = 0
      let last = 0
      for (const [at, units] of drawn) {
        while (m < walk.length && walk[m]![0] <= at) {
          const [moveAt, next] = walk[m++]!
          const { y, v } = springAt(config, y0, v0, (moveAt - start) / 1000)
          ;[y0, v0, start] = [target + y - next, v, moveAt]
          target = next
        }
        const exact = (target + springAt(config, y0, v0, (at - start) / 1000).y) * devicePerUnit
        const device = units * devicePerUnit
        expect(device).toBeCloseTo(Math.round(device), 9)
        expect(Math.abs(device - exact)).toBeLessThanOrEqual(0.5 + 1e-9)
        expect(device).not.toBeCloseTo(last, 9)
        if (cadenceMs > 0) expect(at % cadenceMs).toBe(0)
        last = device
      }
      expect(drawn.at(-1)![1]).toBe(0)
      expect(pending).toBe(0)
    },
  )

  it.each<[string, SpringConfig, number, [number, number][]]>([
    ['the walk at 20 pt', horizontalSpring, 1.25, walk],
    ['the walk on a 2× screen', horizontalSpring, 6, walk],
    // Targets between device pixels: the settled level is the nearest one, whatever the overshoot.
    [
      'dips to fractional pixels at 44 pt',
      verticalSpring,
      2.75,
      [
        [0, -0.5],
        [90, -0.2],
        [700, 0.18],
        [2100, 0],
      ],
    ],
    [
      'a push while still swinging',
      verticalSpring,
      1.25,
      [
        [0, -3],
        [40, 3],
        [55, 0],
      ],
    ],
  ])(
    '%s: redraws at exactly the milliseconds where the rounded position changes',
    (_, config, dpu, moves) => {
      const { drawn } = trace(config, dpu, moves)
      // Every millisecond of the continuous motion, rounded as drawn.
      const expected: [number, number][] = []
      let [target, start, y0, v0, level] = [0, 0, 0, 0, 0]
      let m = 0
      for (let ms = 0; ms <= moves.at(-1)![0] + SETTLE_MS + 1000; ms++) {
        while (m < moves.length && moves[m]![0] === ms) {
          const { y, v } = springAt(config, y0, v0, (ms - start) / 1000)
          ;[y0, v0, start, target] = [target + y - moves[m]![1], v, ms, moves[m++]![1]]
        }
        const y = ms - start >= SETTLE_MS ? 0 : springAt(config, y0, v0, (ms - start) / 1000).y
        const now = Math.round((target + y) * dpu) || 0
        if (now !== level) expected.push([ms, now / dpu])
        level = now
      }
      expect(drawn.map(([at, units]) => [at, units * dpu])).toEqual(
        expected.map(([at, units]) => [at, expect.closeTo(units * dpu, 9)]),
      )
    },
  )

  it('on a beat, the walk is drawn in fewer steps, none closer together than the beat', () => {
    const free = trace(horizontalSpring, 1.25, walk).drawn
    const beat = trace(horizontalSpring, 1.25, walk, 83).drawn
    expect(beat.length).toBeLessThan(free.length * 0.75)
    const gaps = beat.slice(1).map(([at], i) => at - beat[i]![0])
    expect(Math.min(...gaps)).toBeGreaterThanOrEqual(83)
  })

  it('a new target mid-flight keeps the speed it had', () => {
    const { drawn } = trace(horizontalSpring, 1.25, [
      [0, 36],
      [60, 0],
    ])
    const after = drawn.filter(([at]) => at > 60 && at <= 80).map(([, units]) => units)
    const before = drawn.filter(([at]) => at <= 60).at(-1)![1]
    // Still carried outward for a while rather than turning back at once.
    expect(after.length).toBeGreaterThan(0)
    expect(Math.min(...after)).toBeGreaterThan(before)
  })
})
