import { describe, expect, it } from 'vitest'
import { createSoundEngine, type SoundEngine } from './soundEngine'
import { createFakeTimers, FakeAudioContext, type FakeGain } from './testing/fakeAudio'

// Times and levels compared to 1e-9: the audio clock adds in binary floating point.
function rounded<T>(value: T): T {
  if (typeof value === 'number') return Number(value.toFixed(9)) as T
  if (Array.isArray(value)) return value.map(rounded) as T
  if (value && typeof value === 'object') {
    return Object.fromEntries(Object.entries(value).map(([k, v]) => [k, rounded(v)])) as T
  }
  return value
}

function setup({ failContext = false } = {}) {
  const context = new FakeAudioContext()
  const timers = createFakeTimers()
  const sent: unknown[][] = []
  let contexts = 0
  const engine = createSoundEngine({
    createContext: () => {
      contexts++
      if (failContext) throw new Error('no audio device')
      return context
    },
    ambient: {
      playAmbient: (...args) => sent.push(['play', ...args]),
      stopAmbient: () => sent.push(['stop']),
      setAmbientVolume: (volume) => sent.push(['volume', volume]),
    },
    setTimeout: timers.setTimeout,
  })
  return { engine, context, timers, sent, contexts: () => contexts }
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

describe('the ambient, played by the host', () => {
  it.each<[string, (e: SoundEngine) => void, unknown[][]]>([
    // case, calls, messages sent
    [
      'each recorded kind with its loop gain and the volume',
      (e) => {
        e.applyVolume(0.6)
        for (const kind of ['rain', 'ocean', 'wind', 'fire']) e.playAmbient(kind)
      },
      [
        ['play', 'rain', 0.35, 0.6],
        ['play', 'ocean', 0.35, 0.6],
        ['play', 'wind', 0.3, 0.6],
        ['play', 'fire', 0.4, 0.6],
      ],
    ],
    ['the generated noise', (e) => e.playAmbient('noise'), [['play', 'noise', 0.12, 1]]],
    [
      'a volume clamped to 0…1, sent while a loop plays',
      (e) => {
        e.applyVolume(1.7)
        e.playAmbient('rain')
        e.applyVolume(-3)
        e.applyVolume(0.4)
      },
      [
        ['play', 'rain', 0.35, 1],
        ['volume', 0],
        ['volume', 0.4],
      ],
    ],
    [
      'a stop once, however often asked',
      (e) => {
        e.playAmbient('wind')
        e.stopAmbient()
        e.stopAmbient()
      },
      [['play', 'wind', 0.3, 1], ['stop']],
    ],
    [
      '"none" and an unknown choice stop what plays',
      (e) => {
        e.playAmbient('fire')
        e.playAmbient('thunder')
        e.playAmbient('noise')
        e.playAmbient('none')
      },
      [['play', 'fire', 0.4, 1], ['stop'], ['play', 'noise', 0.12, 1], ['stop']],
    ],
    [
      'nothing before anything played',
      (e) => {
        e.stopAmbient()
        e.playAmbient('none')
        e.applyVolume(0.3)
      },
      [],
    ],
  ])('sends %s', (_case, calls, messages) => {
    const { engine, sent, contexts } = setup()
    calls(engine)
    expect(sent).toEqual(messages)
    // The loops never start the page's own audio.
    expect(contexts()).toBe(0)
  })

  it('at volume 0 a loop is still sent, at 0, while chimes stay silent', () => {
    const { engine, context, sent } = setup()
    engine.applyVolume(0)
    engine.playAmbient('rain')
    engine.playChime('start')
    expect(sent).toEqual([['play', 'rain', 0.35, 0]])
    expect(context.oscillators).toHaveLength(0)
  })
})

describe('silence', () => {
  it('the context sleeps once the last chime has ended, whatever loop plays', () => {
    const { engine, context, timers } = setup()
    engine.playChime('complete') // its second tone stops 0.98 s from now
    expect(context.running).toBe(true)
    timers.advance(1_100)
    expect(context.running).toBe(true)
    timers.advance(100)
    expect([context.running, context.suspends]).toEqual([false, 1])

    engine.playAmbient('noise')
    engine.playChime('start')
    engine.playChime('pause')
    timers.advance(500)
    expect(context.running).toBe(true) // the start chime still sounds
    timers.advance(500)
    expect([context.running, context.suspends]).toEqual([false, 2])
  })

  it('without a working audio device every call is harmless', () => {
    const { engine, sent } = setup({ failContext: true })
    expect(() => {
      engine.playChime('start')
      engine.playAmbient('rain')
      engine.applyVolume(0.5)
      engine.stopAmbient()
    }).not.toThrow()
    expect(sent).toEqual([['play', 'rain', 0.35, 1], ['volume', 0.5], ['stop']])
  })
})
