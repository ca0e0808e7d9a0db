import { describe, expect, it } from 'vitest'
import { readSetting, settings } from '../../engine/settings'
import { createSoundStore, type SoundRecord } from './soundStore'

type Stored = Record<string, string | null>

function setup(stored: Stored = {}) {
  const engineCalls: [string, number | boolean][] = []
  const writes: [string, string | null][] = []
  const settings = { ...stored }
  const store = createSoundStore({
    engine: {
      applyVolume: (v) => engineCalls.push(['applyVolume', v]),
      applyChimesEnabled: (on) => engineCalls.push(['applyChimesEnabled', on]),
    },
    getSetting: async (key) => settings[key] ?? null,
    setSetting: async (key, value) => {
      writes.push([key, value])
    },
  })
  return { store, engineCalls, writes, settings }
}

const stored = (ambient: string | null, volume: string | null, chimes: string | null): Stored => ({
  ambientSound: ambient,
  soundVolume: volume,
  chimesEnabled: chimes,
})

describe('soundStore.load', () => {
  it('on a first start with nothing stored: silent, 0.8, chimes on', async () => {
    const { store, engineCalls } = setup()
    await store.load()
    expect(store.getState()).toEqual({ ambient: 'none', volume: 0.8, chimesEnabled: true })
    expect(engineCalls).toEqual([
      ['applyVolume', 0.8],
      ['applyChimesEnabled', true],
    ])
  })

  // case, stored values, record after loading, volume handed to the engine; each case starts from a store
  // that holds "ocean", 0.3 and chimes off
  const cases: [string, Stored, SoundRecord, number][] = [
    [
      'valid values',
      stored('rain', '0.25', '1'),
      { ambient: 'rain', volume: 0.25, chimesEnabled: true },
      0.25,
    ],
    [
      'the edges of the volume range',
      stored('noise', '1', '0'),
      { ambient: 'noise', volume: 1, chimesEnabled: false },
      1,
    ],
    [
      'silence at volume 0',
      stored('none', '0', '0'),
      { ambient: 'none', volume: 0, chimesEnabled: false },
      0,
    ],
    // A missing or unusable ambient or volume keeps the one held; the engine plays such a volume at 0.8.
    ['nothing stored', stored(null, null, null), { ambient: 'ocean', volume: 0.3, chimesEnabled: true }, 0.8],
    [
      'an unknown ambient, a volume above 1, a switch other than "1"',
      stored('thunder', '1.5', 'true'),
      { ambient: 'ocean', volume: 0.3, chimesEnabled: false },
      0.8,
    ],
    // volume text, volume held after loading, volume handed to the engine
    ...(
      [
        ['', 0.3, 0.8],
        ['abc', 0.3, 0.8],
        ['-0.1', 0.3, 0.8],
        ['0x1', 1, 1],
        ['1e-1', 0.1, 0.1],
        [' 0.5', 0.5, 0.5],
        ['NaN', 0.3, 0.8],
        ['Infinity', 0.3, 0.8],
        ['.', 0.3, 0.8],
      ] as const
    ).map(([text, volume, applied]): [string, Stored, SoundRecord, number] => [
      `the volume text ${JSON.stringify(text)}`,
      stored('wind', text, '1'),
      { ambient: 'wind', volume, chimesEnabled: true },
      applied,
    ]),
  ]

  it.each(cases)('%s', async (_case, values, expected, appliedVolume) => {
    const env = setup(stored('ocean', '0.3', '0'))
    await env.store.load()
    Object.assign(env.settings, values)
    env.engineCalls.length = 0

    await env.store.load()
    expect(env.store.getState()).toEqual(expected)
    expect(env.engineCalls).toEqual([
      ['applyVolume', appliedVolume],
      ['applyChimesEnabled', expected.chimesEnabled],
    ])
  })

  // The registry writes a volume as the shortest text of the number (1e-7 included), so the store
  // must read back whatever the registry reads.
  it.each([
    ['5e-1', 0.5],
    ['1e-7', 1e-7],
    ['0.8', 0.8],
    ['2', 0.8],
    ['abc', 0.8],
    [null, 0.8],
  ])('reads the volume %j as the settings registry does (%d)', async (text, volume) => {
    expect(readSetting(settings.soundVolume, text)).toBe(volume)
    const { store, engineCalls } = setup({ soundVolume: text })
    await store.load()
    expect(store.getState().volume).toBe(volume)
    expect(engineCalls[0]).toEqual(['applyVolume', volume])
  })

  it('a setting that cannot be read counts as missing', async () => {
    const engineCalls: unknown[] = []
    const store = createSoundStore({
      engine: { applyVolume: (v) => engineCalls.push(v), applyChimesEnabled: (on) => engineCalls.push(on) },
      getSetting: (key) =>
        key === 'ambientSound' ? Promise.resolve('fire') : Promise.reject(new Error('locked')),
      setSetting: async () => {},
    })
    await store.load()
    expect(store.getState()).toEqual({ ambient: 'fire', volume: 0.8, chimesEnabled: true })
    expect(engineCalls).toEqual([0.8, true])
  })

  it('when two loads overlap, the later one wins even if its reads come back first', async () => {
    const pending: { key: string; resolve: (v: string) => void }[] = []
    const applied: number[] = []
    const store = createSoundStore({
      engine: { applyVolume: (v) => applied.push(v), applyChimesEnabled: () => {} },
      getSetting: (key) => new Promise((resolve) => pending.push({ key, resolve })),
      setSetting: async () => {},
    })
    const answer = (reads: typeof pending, volume: string) =>
      reads.forEach(({ key, resolve }) => resolve(key === 'soundVolume' ? volume : 'rain'))

    const first = store.load()
    const firstReads = pending.splice(0)
    const second = store.load()
    answer(pending.splice(0), '0.6')
    await second
    answer(firstReads, '0.1')
    await first
    expect(store.getState().volume).toBe(0.6)
    expect(applied).toEqual([0.6])
  })
})

describe('soundStore.setAmbient', () => {
  it('stores the choice and writes it, leaving what plays alone', async () => {
    const { store, engineCalls, writes } = setup()
    store.setAmbient('fire')
    expect(store.getState().ambient).toBe('fire')
    expect(writes).toEqual([['ambientSound', 'fire']])
    expect(engineCalls).toEqual([])
  })

  it('swallows a failed write', async () => {
    const store = createSoundStore({
      engine: { applyVolume: () => {}, applyChimesEnabled: () => {} },
      getSetting: async () => null,
      setSetting: () => Promise.reject(new Error('disk full')),
    })
    store.setAmbient('rain')
    await new Promise((resolve) => setTimeout(resolve, 0))
    expect(store.getState().ambient).toBe('rain')
  })
})
