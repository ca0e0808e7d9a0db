import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import type { WingTimeline } from '../../engine/host/notchClient'
import { createTimerStore } from '../../engine/timer/timerStore'
import { startCompanionEngine, type CompanionEngine, type EnginePosition } from '../companion/companionEngine'
import type { CompanionInputs } from '../companion/companionPlayer'
import { browserScheduler } from '../companion/scheduler'
import { IDLE_INPUTS } from '../companion/testing/testEnvironment'
import { hintBobAt } from './hintBob'
import { createRestingWings, HORIZON_MS, REST_MS, type WingLayout } from './restingWings'

const T0 = new Date(2024, 5, 3, 14).getTime()

const layout: WingLayout = {
  shape: { x: 133, y: 0, width: 310, height: 38 },
  radius: 12,
  companionBox: { x: 139, y: 9, width: 20, height: 16.25 },
  countdown: { centerX: 413, baseline: 24, fontSize: 13 },
}

function setUp({ playable = true, refuse = false } = {}) {
  const timer = createTimerStore(() => Date.now())
  const played: (WingTimeline | null)[] = []
  const shown: (() => void)[] = []
  let askForMore = () => {}
  let clockMoved = () => {}
  const wings = createRestingWings({
    playable: () => Promise.resolve(playable),
    play: (timeline) => {
      played.push(timeline)
      return refuse ? Promise.reject(new Error('not available')) : Promise.resolve()
    },
    onHorizon: (cb) => {
      askForMore = cb
      return () => {}
    },
    timer,
    random: () => 0.5,
    now: () => Date.now(),
    afterShown: (fn) => {
      shown.push(fn)
      return () => shown.splice(shown.indexOf(fn), 1)
    },
    setTimeout: (fn, ms) => window.setTimeout(fn, ms),
    clearTimeout: (id) => window.clearTimeout(id),
    onClockMoved: (cb) => {
      clockMoved = cb
      return () => {}
    },
  })
  wings.setMeasure(() => layout)

  // The collapsed companion as the view seats it: an engine on the page's clock, stopped while asleep.
  let inputs: CompanionInputs = IDLE_INPUTS
  const read = () => ({ ...inputs, status: timer.getState().status })
  const deps = { scheduler: browserScheduler, random: () => 0.5, size: 20, pixelRatio: 1 }
  let engine: CompanionEngine | null = startCompanionEngine(read(), deps)
  const woken: { from: EnginePosition; inputs: CompanionInputs }[] = []
  wings.seat({
    inputs: read,
    size: 20,
    pixelRatio: 1,
    sleep() {
      const position = engine!.position()
      engine!.stop()
      engine = null
      return position
    },
    wake(from, was) {
      woken.push({ from, inputs: was })
      engine = startCompanionEngine(was, deps, from)
      engine.update(read())
    },
  })
  const setInputs = (change: Partial<CompanionInputs>) => {
    inputs = { ...inputs, ...change }
    if (engine) engine.update(read())
    else wings.companionChanged()
  }
  timer.subscribe(() => setInputs({}))
  const rest = async (key = 'collapsed-session 310x38') => {
    wings.setResting(key)
    await vi.advanceTimersByTimeAsync(REST_MS)
  }
  return {
    wings,
    timer,
    played,
    shown,
    woken,
    setInputs,
    rest,
    engine: () => engine,
    askForMore: () => askForMore(),
    /** Sets the wall clock, as a person or a time daemon would, and the host says so. */
    setClock: (at: number) => {
      vi.setSystemTime(at)
      clockMoved()
    },
  }
}

describe('restingWings', () => {
  beforeEach(() => {
    vi.useFakeTimers()
    vi.setSystemTime(T0)
  })
  afterEach(() => vi.useRealTimers())

  it('once the shape has rested, sends one minute of the wings and puts the page to sleep', async () => {
    const { wings, timer, played, rest, engine } = setUp()
    timer.merge({ status: 'running', endsAt: T0 + 25 * 60_000 + 1_600, durationMinutes: 25, startedAt: T0 })
    wings.setResting('collapsed-session 310x38')
    await vi.advanceTimersByTimeAsync(REST_MS - 1)
    expect(played).toEqual([])
    expect(wings.getState()).toBe(false)
    await rest()
    expect(wings.getState()).toBe(true)
    expect(engine()).toBeNull()
    expect(played).toHaveLength(1)
    const timeline = played[0]!
    expect(timeline).toMatchObject({
      shape: layout.shape,
      radius: 12,
      endsAt: T0 + REST_MS + HORIZON_MS,
      companionBox: layout.companionBox,
      countdownPlace: layout.countdown,
    })
    // The countdown on its seconds, the companion's first key now, and more of it over the minute.
    expect(timeline.countdown.slice(0, 2)).toEqual([
      { at: T0 + REST_MS, text: '25:00', color: '#ffffff', opacity: 1 },
      { at: T0 + REST_MS + 1_000, text: '24:59', color: '#ffffff', opacity: 1 },
    ])
    expect(timeline.countdown).toHaveLength(61)
    expect(timeline.companion[0]).toMatchObject({ at: T0 + REST_MS, body: 'body', opacity: 0.75 })
    expect(timeline.companion.at(-1)!.at).toBeLessThanOrEqual(T0 + REST_MS + HORIZON_MS)
    expect(timeline.companion.length).toBeGreaterThan(2)
  })

  it('sends the next minute when the host asks, from the key that shows now', async () => {
    const { played, rest, askForMore } = setUp()
    await rest('collapsed-idle 254x38')
    await vi.advanceTimersByTimeAsync(HORIZON_MS - 5_000)
    askForMore()
    expect(played).toHaveLength(2)
    const [first, next] = played as WingTimeline[]
    const now = T0 + REST_MS + HORIZON_MS - 5_000
    expect(next!.endsAt).toBe(first!.endsAt + HORIZON_MS)
    // The same dice: what the first horizon said about its last seconds still holds.
    const overlap = first!.companion.filter((k) => k.at > now)
    expect(next!.companion.slice(1, 1 + overlap.length)).toEqual(overlap)
    expect(next!.companion[0]!.at).toBeLessThanOrEqual(now)
    expect(next!.countdown).toEqual([])
  })

  it('a change the host cannot know (a pause) is a new description from now, the page still asleep', async () => {
    const { wings, timer, played, rest } = setUp()
    timer.merge({ status: 'running', endsAt: T0 + 10 * 60_000, durationMinutes: 25, startedAt: T0 })
    await rest()
    await vi.advanceTimersByTimeAsync(5_000)
    timer.pause()
    await vi.advanceTimersByTimeAsync(0)
    expect(wings.getState()).toBe(true)
    expect(played.at(-1)!.countdown).toEqual([
      { at: T0 + REST_MS + 5_000, text: '9:54', color: '#a1a1aa', opacity: 0.6 },
    ])
  })

  it.each([
    ['back', -60 * 60_000, '1:09:54'],
    ['forward', 60 * 60_000, '0:00'],
  ])('a clock set %s while the page sleeps is a new minute from the new now', async (_way, by, shown) => {
    const { wings, timer, played, rest, setClock } = setUp()
    timer.merge({ status: 'running', endsAt: T0 + 10 * 60_000, durationMinutes: 25, startedAt: T0 })
    await rest()
    await vi.advanceTimersByTimeAsync(5_000)
    const sent = played.length
    const now = Date.now() + by
    setClock(now)
    expect(wings.getState()).toBe(true)
    expect(played).toHaveLength(sent + 1)
    const timeline = played.at(-1)!
    expect(timeline.endsAt).toBe(now + HORIZON_MS)
    expect(timeline.countdown[0]).toMatchObject({ at: now, text: shown })
    // The companion is worked out over the new minute, not over the hour the clock skipped.
    expect(timeline.companion[0]!.at).toBe(now)
    for (const key of timeline.companion) expect(key.at).toBeLessThanOrEqual(now + HORIZON_MS)
  })

  it('the pointer wakes the page where the host’s picture stood; the host stops once the page is shown', async () => {
    const { wings, played, shown, woken, setInputs, rest, engine } = setUp()
    await rest('collapsed-idle 254x38')
    await vi.advanceTimersByTimeAsync(7_000)
    const atHover = played[0]!.companion.filter((k) => k.at <= Date.now()).at(-1)!
    setInputs({ surface: 'hover' })
    await vi.advanceTimersByTimeAsync(0)
    expect(wings.getState()).toBe(false)
    expect(woken).toHaveLength(1)
    expect(woken[0]!.inputs.surface).toBe('idle')
    expect(woken[0]!.from.breathStartedAt).toBeLessThanOrEqual(T0 + REST_MS)
    expect(engine()).not.toBeNull()
    expect(engine()!.picture().view.mood).toBe('attentive')
    expect(atHover.opacity).toBe(0.9)
    expect(played).toHaveLength(1)
    shown[0]!()
    expect(played.at(-1)).toBeNull()
    // Resting again takes over again.
    wings.setResting(null)
    setInputs({ surface: 'idle' })
    await rest('collapsed-idle 254x38')
    expect(played.at(-1)).not.toBeNull()
  })

  it('plays the first-run hint’s bob every 2 s, and a hint that comes later is measured afresh', async () => {
    const { wings, played, shown, rest } = setUp()
    await rest('collapsed-idle 254x38')
    expect(played[0]).toMatchObject({ hintPlace: null, hint: [] })
    const place = {
      text: '↑ CLICK THE NOTCH',
      fontFamily: 'monospace',
      left: 660,
      baseline: 55,
      fontSize: 9,
      letterSpacing: 1.8,
      color: '#a1a1aa',
      opacity: 0.7,
    }
    const appeared = T0 + REST_MS
    const gone = wings.hint({ measure: () => place, bobAt: (at) => hintBobAt(at - appeared) })
    expect(wings.getState()).toBe(false)
    shown.shift()!()
    await vi.advanceTimersByTimeAsync(REST_MS)
    const timeline = played.at(-1)!
    expect(timeline.hintPlace).toEqual(place)
    const downs = timeline.hint.filter((k) => k.dy === 3).map((k) => k.at - appeared)
    // Three points down once every 2 s, over the whole minute.
    expect(downs.length).toBe(HORIZON_MS / 2_000)
    expect(downs.every((at, i) => i === 0 || at - downs[i - 1]! === 2_000)).toBe(true)
    gone()
    expect(wings.getState()).toBe(false)
  })

  it.each([
    ['a host that cannot play', { playable: false }],
    ['a host that refuses', { refuse: true }],
  ])('%s leaves the wings to the page', async (_, options) => {
    const { wings, played, rest, engine } = setUp(options)
    await rest()
    await vi.advanceTimersByTimeAsync(0)
    expect(wings.getState()).toBe(false)
    expect(engine()).not.toBeNull()
    await rest('collapsed-idle 254x38')
    expect(played.filter((t) => t !== null).length).toBeLessThanOrEqual(1)
  })
})
