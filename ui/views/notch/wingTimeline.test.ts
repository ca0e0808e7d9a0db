import { describe, expect, it } from 'vitest'
import type { TimerRecord } from '../../engine/timer/timerStore'
import { startCompanionEngine } from '../companion/companionEngine'
import type { CompanionInputs } from '../companion/companionPlayer'
import { createFakeScheduler } from '../companion/testing/fakeScheduler'
import { IDLE_INPUTS } from '../companion/testing/testEnvironment'
import { countdownKeys, keyOf, runCompanionAhead, type CompanionKey } from './wingTimeline'

const T0 = new Date(2024, 5, 3, 14).getTime()

describe('countdownKeys', () => {
  const record = (fields: Partial<TimerRecord>) => ({
    status: 'running' as const,
    endsAt: 0,
    pausedRemainingMs: 0,
    ...fields,
  })
  const white = { color: '#ffffff', opacity: 1 }

  it.each<[string, Partial<TimerRecord>, number, [number, string][]]>([
    // The text changes where ⌈remaining⌉ does: on the seconds counted back from the end.
    [
      'running',
      { endsAt: T0 + 2_500 },
      10_000,
      [
        [0, '0:03'],
        [500, '0:02'],
        [1_500, '0:01'],
        [2_500, '0:00'],
      ],
    ],
    [
      'up to the horizon only',
      { endsAt: T0 + 25 * 60_000 },
      1_000,
      [
        [0, '25:00'],
        [1_000, '24:59'],
      ],
    ],
    [
      'starting on a boundary',
      { endsAt: T0 + 2_000 },
      1_000,
      [
        [0, '0:02'],
        [1_000, '0:01'],
      ],
    ],
    [
      'a break',
      { status: 'break', endsAt: T0 + 3_600_500 },
      600,
      [
        [0, '1:00:01'],
        [500, '1:00:00'],
      ],
    ],
  ])('%s', (_, fields, horizon, expected) => {
    expect(countdownKeys(record(fields), T0, T0 + horizon)).toEqual(
      expected.map(([at, text]) => ({ at: T0 + at, text, ...white })),
    )
  })

  it('holds a paused session’s time in the paused colour, and shows nothing without a session', () => {
    expect(countdownKeys(record({ status: 'paused', pausedRemainingMs: 90_000 }), T0, T0 + 60_000)).toEqual([
      { at: T0, text: '1:30', color: '#a1a1aa', opacity: 0.6 },
    ])
    for (const status of ['idle', 'completed'] as const) {
      expect(countdownKeys(record({ status, endsAt: T0 + 5_000 }), T0, T0 + 60_000)).toEqual([])
    }
  })
})

describe('runCompanionAhead', () => {
  const inputs: CompanionInputs = { ...IDLE_INPUTS, hasNotch: true }
  // Frames hold exactly their length, the first idle gesture comes at 40 s and is a "sidestep".
  const deps = { random: () => 0.5, size: 20, pixelRatio: 1 }

  /** What the page's own engine, on a real-time clock, draws over `ms`: one key per picture drawn. */
  function drawnByThePage(ms: number): CompanionKey[] {
    const clock = createFakeScheduler(T0)
    const engine = startCompanionEngine(inputs, { ...deps, scheduler: clock })
    const keys = [keyOf(T0, engine.picture())]
    engine.subscribe(() => {
      const key = keyOf(clock.now(), engine.picture())
      if (keys.at(-1)?.at === key.at) keys[keys.length - 1] = key
      else keys.push(key)
    })
    clock.advance(ms)
    engine.stop()
    return keys
  }

  const startPosition = () => {
    const engine = startCompanionEngine(inputs, { ...deps, scheduler: createFakeScheduler(T0) })
    const position = engine.position()
    engine.stop()
    return position
  }

  it('keys every picture the page would have drawn, at the instant it would have drawn it', () => {
    const ahead = runCompanionAhead(inputs, deps, startPosition(), T0)
    ahead.runUntil(T0 + 60_000)
    const keys = ahead.keysFrom(T0)
    expect(keys).toEqual(drawnByThePage(60_000))
    // The rest face breathing, and the sidestep's walk out to 12 pixels and back.
    expect(keys[0]).toMatchObject({
      at: T0,
      body: 'body',
      face: ['eyeRings', 'pupilRest', 'mouth'],
      opacity: 0.9,
    })
    const walk = keys.filter((k) => k.at >= T0 + 40_000 && k.at < T0 + 42_500 && k.dx !== 0)
    expect(walk.length).toBeGreaterThan(4)
    expect(Math.max(...walk.map((k) => k.dx))).toBe(12)
    expect(keys.some((k) => k.sy > 1)).toBe(true)
    ahead.stop()
  })

  it.each([
    ['between frames', 3_000],
    ['mid-walk, between two beats of a glide', 40_700],
    ['on a key', 40_000],
  ])('a fresh engine carries on seamlessly from where it stood %s', (_, after) => {
    const ahead = runCompanionAhead(inputs, deps, startPosition(), T0)
    ahead.runUntil(T0 + 60_000)
    const handover = T0 + after
    const carried = runCompanionAhead(inputs, deps, ahead.positionAt(handover), handover)
    carried.runUntil(T0 + 60_000)
    const [first, ...rest] = carried.keysFrom(handover)
    const [held, ...next] = ahead.keysFrom(handover)
    expect(first).toEqual({ ...held, at: handover })
    expect(rest).toEqual(next.filter((k) => k.at > handover))
    ahead.forget(handover)
    expect(ahead.keysFrom(T0)[0]).toEqual(held)
  })
})
