import { describe, expect, it } from 'vitest'
import { createSoundEngine } from './soundEngine'
import { recordings, type RecordedKind } from './soundChoices'
import { createFakeTimers, FakeAudioContext, recordingBytes, type FakeGain } from './testing/fakeAudio'

const LENGTHS: Record<RecordedKind, number> = { rain: 90, ocean: 90, wind: 56, fire: 35 }
const kindOf = (url: string) =>
  (Object.keys(recordings) as RecordedKind[]).find((kind) => recordings[kind].url === url)

/** Lets fetches and decodes that are ready run to their end. */
const settle = () => new Promise((resolve) => setTimeout(resolve, 0))

// Times and levels compared to 1e-9: the audio clock adds in binary floating point.
function rounded<T>(value: T): T {
  if (typeof value === 'number') return Number(value.toFixed(9)) as T
  if (Array.isArray(value)) return value.map(rounded) as T
  if (value && typeof value === 'object') {
    return Object.fromEntries(Object.entries(value).map(([k, v]) => [k, rounded(v)])) as T
  }
  return value
}

function setup({ lengths = LENGTHS, failContext = false } = {}) {
  const context = new FakeAudioContext()
  const timers = createFakeTimers()
  const fetched: string[] = []
  let contexts = 0
  let holding = false
  const held: (() => void)[] = []
  const failures = new Map<RecordedKind, 'fetch' | 'decode'>()

  const fetchRecording = (url: string) => {
    fetched.push(url)
    const kind = kindOf(url)
    const failure = kind && failures.get(kind)
    if (kind) failures.delete(kind)
    const answer = () => {
      if (!kind || failure === 'fetch') return Promise.reject(new Error('404'))
      return Promise.resolve(failure === 'decode' ? new ArrayBuffer(3) : recordingBytes(lengths[kind]))
    }
    if (!holding) return answer()
    return new Promise<ArrayBuffer>((resolve, reject) => held.push(() => answer().then(resolve, reject)))
  }

  let seed = 1
  const engine = createSoundEngine({
    createContext: () => {
      contexts++
      if (failContext) throw new Error('no audio device')
      return context
    },
    fetchRecording,
    setTimeout: timers.setTimeout,
    random: () => (seed = (seed * 16807) % 2147483647) / 2147483647,
  })
  return {
    engine,
    context,
    timers,
    fetched,
    contexts: () => contexts,
    hold: () => (holding = true),
    release: () => held.splice(0).forEach((run) => run()),
    failNext: (kind: RecordedKind, how: 'fetch' | 'decode') => failures.set(kind, how),
    /** Gain stages feeding the output directly: ambient masters and chime envelopes. */
    outputs: () => context.gains.filter((g) => g.outputs.includes(context.destination)),
  }
}

describe('chimes', () => {
  const bell = (at: number, frequency: number, peak: number) => ({
    frequency,
    start: at,
    stop: at + 0.8,
    envelope: [
      { call: 'set', value: 0.0001, time: at },
      { call: 'exponential', value: peak, time: at + 0.02 },
      { call: 'exponential', value: 0.0001, time: at + 0.7 },
    ],
  })
  const complete = [bell(10, 660, 0.025), bell(10.18, 990, 0.025)]

  it.each([
    [
      'pause',
      [
        {
          frequency: 440,
          start: 10,
          stop: 10.15,
          envelope: [
            { call: 'set', value: 0.0001, time: 10 },
            { call: 'exponential', value: 0.0125, time: 10.008 },
            { call: 'exponential', value: 0.0001, time: 10.12 },
          ],
        },
      ],
    ],
    ['start', [bell(10, 660, 0.025)]],
    ['complete', complete],
    ['anything else', complete],
  ])(
    '"%s" plays its sine tones at half volume with their envelopes, straight to the output',
    (kind, tones) => {
      const { engine, context } = setup()
      engine.applyVolume(0.5)
      context.currentTime = 10
      engine.playChime(kind)

      const played = context.oscillators.map((osc) => {
        expect(osc.type).toBe('sine')
        const envelope = osc.outputs[0] as FakeGain
        expect(osc.outputs).toHaveLength(1)
        expect(envelope.outputs).toEqual([context.destination])
        return {
          frequency: osc.frequency.value,
          start: osc.started?.when,
          stop: osc.stops[0],
          envelope: envelope.gain.calls,
        }
      })
      expect(rounded(played)).toEqual(rounded(tones))
      expect(context.resumes).toBe(1)
    },
  )

  it.each([
    ['volume 0', 0, true],
    ['volume below 0, clamped to 0', -0.4, true],
    ['chimes off', 0.8, false],
  ])('with %s nothing sounds and no audio context is made', (_case, volume, chimesOn) => {
    const { engine, context, contexts } = setup()
    engine.applyVolume(volume)
    engine.applyChimesEnabled(chimesOn)
    for (const kind of ['start', 'pause', 'complete']) engine.playChime(kind)
    expect(context.oscillators).toHaveLength(0)
    expect(contexts()).toBe(0)
  })

  it('sound again once switched back on', () => {
    const { engine, context } = setup()
    engine.applyChimesEnabled(false)
    engine.playChime('start')
    engine.applyChimesEnabled(true)
    engine.playChime('start')
    expect(context.oscillators.map((o) => o.frequency.value)).toEqual([660])
  })
})

describe('recorded loops', () => {
  it.each([
    // kind, decoded length (s), loop gain, loop end (s)
    ['rain', 90, 0.35, 89],
    ['ocean', 90, 0.35, 89],
    ['wind', 56, 0.3, 55],
    ['fire', 35, 0.4, 34],
    ['fire', 2.5, 0.4, 2],
  ] as const)(
    '%s of %s s fades in over 2 s, plays at loop gain %s and loops from 1 s to %s s',
    async (kind, length, loopGain, loopEnd) => {
      const { engine, context, fetched, outputs } = setup({ lengths: { ...LENGTHS, [kind]: length } })
      engine.applyVolume(0.6)
      context.currentTime = 5
      engine.playAmbient(kind)
      await settle()

      const [master] = outputs()
      expect(outputs()).toHaveLength(1)
      expect(rounded(master!.gain.calls)).toEqual([
        { call: 'set', value: 0.0001, time: 5 },
        { call: 'exponential', value: 0.6, time: 7 },
      ])
      // Exponential: halfway through, the level is the geometric mean of its ends.
      expect(master!.gain.valueAt(6)).toBeCloseTo(Math.sqrt(0.0001 * 0.6), 9)

      expect(fetched).toEqual([recordings[kind].url])
      const [source] = context.sources
      expect(context.sources).toHaveLength(1)
      expect(source).toMatchObject({ loop: true, loopStart: 1, loopEnd, started: { when: 0, offset: 1 } })
      expect(source!.buffer?.duration).toBeCloseTo(length, 9)
      const stage = source!.outputs[0] as FakeGain
      expect(stage.gain.calls).toEqual([{ call: 'value', value: loopGain }])
      expect(stage.outputs).toEqual([master])
    },
  )

  it.each([
    ['at the top of the fade-in', 20, 1],
    ['halfway through the fade-in', 6, 0.01],
  ])(
    'stopping %s fades out from the level reached over 1.5 s, and releases 1,700 ms later',
    async (_case, stopAt, held) => {
      const { engine, context, timers, outputs } = setup()
      context.currentTime = 5
      engine.playAmbient('rain')
      await settle()
      const [master] = outputs()
      const [source] = context.sources
      const stage = source!.outputs[0] as FakeGain

      context.currentTime = stopAt
      engine.stopAmbient()
      expect(rounded(master!.gain.calls.slice(2))).toEqual([
        { call: 'cancel', time: stopAt },
        { call: 'set', value: held, time: stopAt },
        { call: 'exponential', value: 0.0001, time: stopAt + 1.5 },
      ])

      timers.advance(1_699)
      expect(source!.stops).toEqual([])
      expect(master!.outputs).toEqual([context.destination])
      timers.advance(1)
      expect(source!.stops).toHaveLength(1)
      expect([source!.disconnects, stage.disconnects, master!.disconnects]).toEqual([1, 1, 1])
    },
  )

  it('a new choice fades in while the old one fades out, and only the old one is released', async () => {
    const { engine, context, timers, outputs } = setup()
    engine.playAmbient('rain')
    await settle()
    context.currentTime = 30
    engine.playAmbient('ocean')
    await settle()

    const [rainMaster, oceanMaster] = outputs()
    expect(rainMaster!.gain.valueAt(31.5)).toBeCloseTo(0.0001, 9)
    expect(oceanMaster!.gain.valueAt(32)).toBeCloseTo(1, 9)
    timers.advance(1_700)
    expect(outputs()).toEqual([oceanMaster])
    expect(context.sources.map((s) => s.stops.length)).toEqual([1, 0])
    expect(context.sources[1]!.buffer?.duration).toBeCloseTo(90, 9)
  })

  it.each([
    ['a stop', (engine: ReturnType<typeof setup>['engine']) => engine.stopAmbient(), []],
    ['another start', (engine: ReturnType<typeof setup>['engine']) => engine.playAmbient('wind'), [56]],
  ])('a recording still loading when %s comes never starts', async (_case, interrupt, playing) => {
    const env = setup()
    env.hold()
    env.engine.playAmbient('rain')
    interrupt(env.engine)
    env.release()
    await settle()
    env.release()
    await settle()
    expect(env.context.sources.map((s) => Math.round(s.buffer!.duration))).toEqual(playing)
  })

  it('keeps one decoded recording: the same kind again starts at once without a fetch', async () => {
    const { engine, context, fetched } = setup()
    const play = async (kind: string) => {
      engine.playAmbient(kind)
      await settle()
    }
    await play('rain')
    await play('ocean')
    await play('rain')
    engine.playAmbient('rain')
    expect(context.sources).toHaveLength(4)
    expect(fetched.map(kindOf)).toEqual(['rain', 'ocean', 'rain'])
  })

  it('a recording that was loading when stopped is kept decoded for the next start', async () => {
    const { engine, context, fetched, hold, release } = setup()
    hold()
    engine.playAmbient('fire')
    engine.stopAmbient()
    release()
    await settle()
    engine.playAmbient('fire')
    expect(context.sources).toHaveLength(1)
    expect(fetched).toHaveLength(1)
  })

  it.each(['fetch', 'decode'] as const)(
    'when the %s fails nothing plays, and the next start tries again',
    async (how) => {
      const { engine, context, fetched, failNext } = setup()
      failNext('ocean', how)
      engine.playAmbient('ocean')
      await settle()
      expect(context.sources).toHaveLength(0)
      engine.playAmbient('ocean')
      await settle()
      expect(context.sources).toHaveLength(1)
      expect(fetched.map(kindOf)).toEqual(['ocean', 'ocean'])
    },
  )
})

describe('generated noise', () => {
  it('loops a fresh 4 s mono buffer at the context rate through a 0.12 stage, at once', () => {
    const { engine, context, fetched, outputs } = setup()
    engine.playAmbient('noise')
    engine.playAmbient('noise')

    expect(fetched).toEqual([])
    expect(context.buffers.map((b) => [b.numberOfChannels, b.length, b.sampleRate])).toEqual([
      [1, 192_000, 48_000],
      [1, 192_000, 48_000],
    ])
    const [first, second] = context.buffers
    expect(Array.from(first!.channels[0]!.subarray(0, 8))).not.toEqual(
      Array.from(second!.channels[0]!.subarray(0, 8)),
    )

    const source = context.sources[1]!
    expect(source).toMatchObject({
      buffer: second,
      loop: true,
      loopStart: 0,
      loopEnd: 0,
      started: { when: 0 },
    })
    const stage = source.outputs[0] as FakeGain
    expect(stage.gain.calls).toEqual([{ call: 'value', value: 0.12 }])
    expect(stage.outputs).toEqual([outputs()[1]])
  })
})

describe('volume', () => {
  it.each([
    // case, play at, change at, volume asked, level held, ramp target
    ['during the fade-in replaces it', 5, 6, 0.2, 0.01, 0.2],
    ['above 1 is clamped', 5, 20, 1.7, 1, 1],
    ['at 0 glides to the floor', 5, 20, 0, 1, 0.0001],
    ['below 0 glides to the floor', 5, 20, -3, 1, 0.0001],
  ])(
    'a change %s: a linear glide over 0.25 s from the level reached',
    async (_case, playAt, changeAt, asked, held, target) => {
      const { engine, context, outputs } = setup()
      context.currentTime = playAt
      engine.playAmbient('rain')
      await settle()
      context.currentTime = changeAt
      engine.applyVolume(asked)

      const [master] = outputs()
      expect(rounded(master!.gain.calls.slice(2))).toEqual([
        { call: 'cancel', time: changeAt },
        { call: 'set', value: held, time: changeAt },
        { call: 'linear', value: target, time: changeAt + 0.25 },
      ])
      expect(master!.gain.valueAt(changeAt + 5)).toBeCloseTo(target, 9)
    },
  )

  it('at 0 a loop still plays, at the floor level, while chimes stay silent', async () => {
    const { engine, context, outputs } = setup()
    engine.applyVolume(0)
    engine.playAmbient('rain')
    engine.playChime('start')
    await settle()
    expect(outputs()[0]!.gain.valueAt(10)).toBeCloseTo(0.0001, 9)
    expect(context.sources[0]!.started).not.toBeNull()
    expect(context.oscillators).toHaveLength(0)
  })
})

describe('stopping and silence', () => {
  it('a second stop in a row schedules nothing more and releases nothing twice', async () => {
    const { engine, context, timers, outputs } = setup()
    engine.playAmbient('wind')
    await settle()
    context.currentTime = 10
    engine.stopAmbient()
    engine.stopAmbient()
    timers.advance(2_000)
    const [master] = outputs().length ? outputs() : context.gains.slice(0, 1)
    expect(master!.gain.calls.map((c) => c.call)).toEqual([
      'set',
      'exponential',
      'cancel',
      'set',
      'exponential',
    ])
    expect(context.sources[0]!.stops).toHaveLength(1)
    expect(master!.disconnects).toBe(1)
  })

  it('"none", a stop before anything played, and an unknown choice make no sound', async () => {
    const { engine, context, contexts, fetched, outputs } = setup()
    engine.stopAmbient()
    engine.playAmbient('none')
    expect(contexts()).toBe(0)

    engine.playAmbient('thunder')
    await settle()
    expect(context.sources).toHaveLength(0)
    expect(fetched).toEqual([])
    expect(outputs()).toHaveLength(1)
  })

  it('the context sleeps once nothing sounds, and never while a loop plays', async () => {
    const { engine, context, timers } = setup()
    engine.playChime('complete') // its second tone stops 0.98 s from now
    expect(context.running).toBe(true)
    timers.advance(1_100)
    expect(context.running).toBe(true)
    timers.advance(100)
    expect([context.running, context.suspends]).toEqual([false, 1])

    engine.playAmbient('noise')
    engine.playChime('start')
    expect(context.running).toBe(true)
    timers.advance(5_000)
    expect([context.running, context.suspends]).toEqual([true, 1])

    engine.stopAmbient()
    timers.advance(1_600)
    expect(context.running).toBe(true) // still fading out
    timers.advance(100)
    expect([context.running, context.suspends]).toEqual([false, 2])

    // A chime that ends while a new loop plays leaves it running.
    engine.playChime('pause')
    engine.playAmbient('wind')
    await settle()
    timers.advance(5_000)
    expect([context.running, context.suspends]).toEqual([true, 2])
  })

  it('without a working audio device every call is harmless', async () => {
    const { engine } = setup({ failContext: true })
    expect(() => {
      engine.playChime('start')
      engine.playAmbient('rain')
      engine.applyVolume(0.5)
      engine.playAmbient('noise')
      engine.stopAmbient()
    }).not.toThrow()
    await settle()
  })
})
