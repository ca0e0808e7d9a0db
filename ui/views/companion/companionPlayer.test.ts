import { describe, expect, it } from 'vitest'
import { startCompanionPlayer, type CompanionInputs } from './companionPlayer'
import { createFakeScheduler } from './testing/fakeScheduler'
import { IDLE_INPUTS } from './testing/testEnvironment'
import { gestureFrames, moodFrames, totalMs } from './sprite'

const at = (hours: number, minutes = 0, seconds = 0) =>
  new Date(2024, 5, 3, hours, minutes, seconds).getTime()
const DAY = at(14)
const NIGHT = at(23)

/** Replays `values`, then keeps returning the last one. */
const replay = (...values: number[]) => {
  let i = 0
  return () => values[Math.min(i++, values.length - 1)]!
}

function setup(over: Partial<CompanionInputs> = {}, { start = DAY, random = replay(0.5) } = {}) {
  const clock = createFakeScheduler(start)
  let inputs: CompanionInputs = { ...IDLE_INPUTS, ...over }
  const player = startCompanionPlayer(inputs, { scheduler: clock, random })
  const view = () => player.view()
  const set = (change: Partial<CompanionInputs>) => {
    inputs = { ...inputs, ...change }
    player.update(inputs)
  }
  const request = (gesture: string) => set({ nonce: inputs.nonce + 1, gesture })
  /** What showed at every 10 ms over the next `ms`: a gesture's name or "loop:<mood>". */
  const watch = (ms: number) => {
    const seen = new Set<string>()
    for (let t = 0; t < ms; t += 10) {
      clock.advance(Math.min(10, ms - t))
      seen.add(view().gesture ?? `loop:${view().mood}`)
    }
    return [...seen]
  }
  return { clock, player, view, set, request, watch }
}

describe('mood loop', () => {
  it('shows each frame for its ms (factor 1 mid-range) and wraps around', () => {
    const { clock, view } = setup()
    const starts = [2600, 3500, 5100, 5280, 7480, 7600]
    let now = 0
    starts.forEach((start, i) => {
      clock.advance(start - 1 - now)
      expect(view().frame).toBe(moodFrames.neutral[i])
      clock.advance(1)
      now = start
      expect(view().frame).toBe(moodFrames.neutral[(i + 1) % moodFrames.neutral.length])
    })
  })

  it('draws a fresh factor from 0.85 to 1.15 for every frame', () => {
    // Hovered from the start: no greeting and no idle timer to draw from the same source.
    const { clock, view } = setup({ surface: 'hover' }, { random: replay(0, 0.99999, 0.5) })
    const [first, second, third] = moodFrames.attentive
    clock.advance(480 * 0.85 - 1)
    expect(view().frame).toBe(first)
    clock.advance(2)
    expect(view().frame).toBe(second)
    clock.advance(480 * 1.15 - 3)
    expect(view().frame).toBe(second)
    clock.advance(2)
    expect(view().frame).toBe(third)
  })

  it('restarts at the first frame whenever the mood changes', () => {
    const { clock, view, set } = setup()
    clock.advance(3000)
    expect(view().frame).toBe(moodFrames.neutral[1])
    set({ status: 'running' })
    expect(view().frame).toBe(moodFrames.focused[0])
    clock.advance(100)
    set({ status: 'paused' })
    expect(view().frame).toBe(moodFrames.relaxed[0])
    set({ status: 'idle' })
    expect(view().frame).toBe(moodFrames.neutral[0])
    clock.advance(2599)
    expect(view().frame).toBe(moodFrames.neutral[0])
    clock.advance(1)
    expect(view().frame).toBe(moodFrames.neutral[1])
  })
})

describe('reduced motion', () => {
  it.each<[string, Partial<CompanionInputs>, number, Partial<CompanionInputs>]>([
    ['focused, never blinking', { status: 'running' }, DAY, { status: 'paused' }],
    ['neutral, then hovered', {}, DAY, { surface: 'hover' }],
    ['sleepy at night, then hovered', {}, NIGHT, { surface: 'hover' }],
    ['happy, then on a break', { status: 'completed', surface: 'expanded' }, DAY, { status: 'break' }],
  ])('%s: only first frames, no gesture', (_, inputs, start, later) => {
    const { clock, view, set, request } = setup(
      { ...inputs, reducedMotion: true, nonce: 2, gesture: 'jumpPush' },
      { start },
    )
    const check = () => {
      for (let t = 0; t < 5 * 60_000; t += 50) {
        clock.advance(50)
        expect(view().gesture).toBeNull()
        expect(view().frame).toBe(moodFrames[view().mood][0])
      }
    }
    check()
    set(later)
    request('poke')
    check()
  })
})

describe('greeting', () => {
  it.each([
    ['by day', DAY, 'greet'],
    ['at night', NIGHT, 'startle'],
  ])('hovering the idle notch %s plays %s', (_, start, greeting) => {
    const { view, set } = setup({}, { start })
    set({ surface: 'hover' })
    expect(view().gesture).toBe(greeting)
    expect(view().frame).toBe(gestureFrames[greeting as 'greet' | 'startle'][0])
  })

  it.each([
    ['night falls', at(21, 59, 30), 'neutral', 'sleepy', 'startle'],
    ['day breaks', at(4, 59, 30), 'sleepy', 'neutral', 'greet'],
  ])('when %s the mood follows within 60 s and the greeting with it', (_, start, before, after, greeting) => {
    const { clock, view, set } = setup({}, { start })
    expect(view().mood).toBe(before)
    clock.advance(59_999)
    expect(view().mood).toBe(before)
    clock.advance(1)
    expect(view().mood).toBe(after)
    set({ surface: 'hover' })
    expect(view().gesture).toBe(greeting)
  })

  it.each<[string, Partial<CompanionInputs>, Partial<CompanionInputs>]>([
    ['the card opens straight from idle', {}, { surface: 'expanded' }],
    ['a session runs and the card opens', { status: 'running' }, { surface: 'expanded' }],
    ['the pointer comes back from the card', { surface: 'expanded' }, { surface: 'hover' }],
  ])('no greeting when %s', (_, from, to) => {
    const { view, set } = setup(from)
    set(to)
    expect(view().gesture).toBeNull()
  })
})

describe('requested gestures', () => {
  it('a request replaces the gesture in progress and plays its exact lengths, whatever the random source says', () => {
    const { clock, view, request } = setup({ surface: 'expanded' }, { random: replay(0) })
    request('smile')
    clock.advance(300)
    request('poke')
    expect(view().gesture).toBe('poke')
    expect(view().frame).toBe(gestureFrames.poke[0])
    clock.advance(219)
    expect(view().frame).toBe(gestureFrames.poke[0])
    clock.advance(1)
    expect(view().frame).toBe(gestureFrames.poke[1])
    clock.advance(359)
    expect(view().gesture).toBe('poke')
    clock.advance(1)
    expect(view().gesture).toBeNull()
    // The loop ran on underneath (408 + 408 ms at factor 0.85) and shows where it is now.
    expect(view().frame).toBe(moodFrames.attentive[2])
  })

  it('the same gesture requested twice plays twice', () => {
    const { clock, view, request } = setup({ surface: 'expanded' })
    request('poke')
    clock.advance(100)
    request('poke')
    clock.advance(219)
    expect(view().frame).toBe(gestureFrames.poke[0])
    clock.advance(1)
    expect(view().frame).toBe(gestureFrames.poke[1])
  })

  it.each([
    ['peek', 'peek'],
    ['an unknown name', 'dance'],
  ])('a request for %s is ignored and does not interrupt', (_, name) => {
    const { view, request } = setup({ surface: 'expanded' })
    request('smile')
    request(name)
    expect(view().gesture).toBe('smile')
  })

  it.each<[number, string | null, string | null]>([
    [0, null, null],
    [3, 'jumpPush', 'jumpPush'],
    [5, 'milestoneHalf', 'milestoneHalf'],
    [2, 'peek', null],
  ])('an instance appearing at nonce %i with %s plays %s at once', (nonce, gesture, plays) => {
    const { clock, view } = setup({ nonce, gesture })
    expect(view().gesture).toBe(plays)
    if (plays === null) {
      expect(view().frame).toBe(moodFrames.neutral[0])
      return
    }
    const frames = gestureFrames[plays as 'jumpPush']
    expect(view().frame).toBe(frames[0])
    clock.advance(totalMs(frames))
    expect(view().gesture).toBeNull()
  })
})

describe('idle gestures', () => {
  // One constant random value decides both the delay (25 s + r × 30 s) and the choice.
  it.each([
    [0, 25_000, 'wave'],
    [0.069, 27_070, 'wave'],
    [0.07, 27_100, 'peek'],
    [0.2, 31_000, 'shuffle'],
    [0.3, 34_000, 'lookAround'],
    [0.45, 38_500, 'stretch'],
    [0.5, 40_000, 'sidestep'],
    [0.7, 46_000, 'peek'],
    [0.8, 49_000, 'lookAround'],
    [0.999, 54_970, 'yawn'],
  ])('random %f: the first comes %i ms after the mood turns neutral: %s', (r, delay, gesture) => {
    const { set, watch, view } = setup({ status: 'running' }, { random: replay(r) })
    watch(5000)
    set({ status: 'idle' })
    expect(watch(delay - 1)).toEqual(['loop:neutral'])
    watch(2)
    expect(view().gesture).toBe(gesture)
  })

  it.each<[string, Partial<CompanionInputs>, number]>([
    ['focused', { status: 'running' }, DAY],
    ['relaxed', { status: 'paused' }, DAY],
    ['happy', { status: 'completed', surface: 'expanded' }, DAY],
    ['sleepy on a break', { status: 'break' }, DAY],
    ['sleepy at night', {}, NIGHT],
    ['attentive', { surface: 'hover' }, DAY],
    ['thinking', { surface: 'expanded', typing: true }, DAY],
  ])('never while %s', (mood, inputs, start) => {
    const { watch } = setup(inputs, { start })
    expect(watch(10 * 60_000)).toEqual([`loop:${mood.split(' ')[0]}`])
  })

  it('re-arms after every firing, whether a gesture started or one was already playing', () => {
    const { clock, view, watch, request } = setup()
    clock.advance(39_900)
    request('smile')
    clock.advance(100)
    expect(view().gesture).toBe('smile')
    expect(watch(39_990)).toEqual(['smile', 'loop:neutral'])
    watch(20)
    expect(view().gesture).toBe('sidestep')
    expect(watch(39_980)).toEqual(['sidestep', 'loop:neutral'])
    watch(20)
    expect(view().gesture).toBe('sidestep')
  })

  it('leaving neutral stops the gesture at once and cancels the timer', () => {
    const { clock, view, set, watch } = setup()
    clock.advance(40_100)
    expect(view().gesture).toBe('sidestep')
    set({ status: 'running' })
    expect(view().gesture).toBeNull()
    expect(view().frame).toBe(moodFrames.focused[0])
    clock.advance(9_900)
    set({ status: 'idle' })
    expect(watch(39_990)).toEqual(['loop:neutral'])
    watch(20)
    expect(view().gesture).toBe('sidestep')
  })

  it('a greeting started by the change that ends neutral still plays', () => {
    const { clock, view, set } = setup()
    clock.advance(40_100)
    set({ surface: 'hover' })
    expect(view().gesture).toBe('greet')
  })

  it.each([
    [true, 9680],
    [false, 5560],
  ])('with hasNotch %s a peek lasts %i ms', (hasNotch, ms) => {
    const { clock, view } = setup({ hasNotch }, { random: replay(0.1) })
    clock.advance(28_000 + ms - 1)
    expect(view().gesture).toBe('peek')
    clock.advance(1)
    expect(view().gesture).toBeNull()
  })

  it('a change of hasNotch stops the peek and starts the timer afresh', () => {
    const { clock, view, set } = setup({}, { random: replay(0.1) })
    clock.advance(29_000)
    expect(view().gesture).toBe('peek')
    set({ hasNotch: true })
    expect(view().gesture).toBeNull()
    clock.advance(27_999)
    expect(view().gesture).toBeNull()
    clock.advance(9679)
    expect(view().gesture).toBe('peek')
    clock.advance(2)
    expect(view().gesture).toBeNull()
  })
})

it('stop leaves no timer behind and no listener called', () => {
  const { clock, player, request } = setup({ nonce: 1, gesture: 'smile' })
  let calls = 0
  player.subscribe(() => calls++)
  request('poke')
  const before = calls
  player.stop()
  expect(clock.pending()).toBe(0)
  clock.advance(10 * 60_000)
  expect(calls).toBe(before)
})
