import { describe, expect, it } from 'vitest'
import type { NotchGeometry } from '../host/notchClient'
import { createGeometryReader, defaultGeometry, type GeometrySources, type SizeKey } from './geometry'

const settle = () => new Promise((resolve) => setTimeout(resolve, 0))

interface Deferred<T> {
  promise: Promise<T>
  resolve(value: T): void
  reject(reason: unknown): void
}
function deferred<T>(): Deferred<T> {
  let resolve!: (value: T) => void
  let reject!: (reason: unknown) => void
  const promise = new Promise<T>((res, rej) => {
    resolve = res
    reject = rej
  })
  return { promise, resolve, reject }
}

// A host and a settings table whose answers the test releases itself.
function fakeSources(stored: Partial<Record<SizeKey, string>> = {}) {
  const geometry = deferred<NotchGeometry>()
  const settings: Partial<Record<SizeKey, string>> = { ...stored }
  const reads: { key: SizeKey; answer: Deferred<string | null> }[] = []
  const listeners = new Set<(key: string) => void>()
  let geometryRequests = 0
  const sources: GeometrySources = {
    getGeometry: () => {
      geometryRequests++
      return geometry.promise
    },
    getSetting: (key) => {
      const answer = deferred<string | null>()
      reads.push({ key, answer })
      return answer.promise
    },
    onStateChanged: (cb) => {
      listeners.add(cb)
      return () => listeners.delete(cb)
    },
  }
  return {
    sources,
    geometry,
    settings,
    reads,
    geometryRequests: () => geometryRequests,
    listenerCount: () => listeners.size,
    /** Answers every read still open from the current table. */
    async answerReads() {
      for (const { key, answer } of reads.splice(0)) answer.resolve(settings[key] ?? null)
      await settle()
    },
    async changed(key: string) {
      for (const cb of [...listeners]) cb(key)
      await settle()
    },
  }
}

const measured: NotchGeometry = { menuBarHeight: 24, notchWidth: 185, hasNotch: true }

describe('geometryReader', () => {
  it('starts from the defaults and takes the host measurement when it arrives', async () => {
    const fake = fakeSources()
    const reader = createGeometryReader(fake.sources)
    reader.start()
    expect(reader.getState()).toEqual(defaultGeometry)
    fake.geometry.resolve(measured)
    await fake.answerReads()
    expect(reader.getState()).toEqual(measured)
    expect(fake.geometryRequests()).toBe(1)
  })

  it.each([
    // key, stored text → override
    ...(['notchWidth', 'notchHeight'] as const).flatMap((key) =>
      (['0', '-4', 'abc', '', 'Infinity', '1e-300', '1e9'] as const).map(
        (text) => [key, text, null] as const,
      ),
    ),
    ['notchWidth', '220', 220],
    ['notchWidth', ' 142.5 ', 142.5],
    ['notchWidth', '119', null],
    ['notchWidth', '301', null],
    ['notchHeight', ' 42.5 ', 42.5],
    ['notchHeight', '23', null],
    ['notchHeight', '220', null],
  ] as const)('takes a stored %s of %j as override %s', async (key, text, override) => {
    const field = key === 'notchWidth' ? 'notchWidth' : 'menuBarHeight'
    const fake = fakeSources({ [key]: text })
    const reader = createGeometryReader(fake.sources)
    reader.start()
    fake.geometry.resolve(measured)
    await fake.answerReads()
    // Only its own field changes; hasNotch is never overridden.
    expect(reader.getState()).toEqual({ ...measured, [field]: override ?? measured[field] })
  })

  it('keeps the defaults under the overrides when the host request fails', async () => {
    const fake = fakeSources({ notchWidth: '220' })
    const reader = createGeometryReader(fake.sources)
    reader.start()
    fake.geometry.reject('host broke')
    await fake.answerReads()
    expect(reader.getState()).toEqual({ ...defaultGeometry, notchWidth: 220 })
  })

  it('re-reads only on changes of its two keys, and a later read wins over a slower earlier one', async () => {
    const fake = fakeSources({ notchWidth: '220' })
    const reader = createGeometryReader(fake.sources)
    reader.start()
    fake.geometry.resolve(measured)
    await fake.answerReads()

    await fake.changed('soundVolume')
    expect(fake.reads).toEqual([])

    fake.settings.notchWidth = '250'
    await fake.changed('notchWidth')
    const slow = fake.reads.splice(0)
    fake.settings.notchWidth = '260'
    await fake.changed('notchWidth')
    await fake.answerReads()
    expect(reader.getState().notchWidth).toBe(260)
    for (const { answer } of slow) answer.resolve('250')
    await settle()
    expect(reader.getState().notchWidth).toBe(260)

    // "Reset to auto-detected" deletes the key: back to the measurement.
    delete fake.settings.notchWidth
    await fake.changed('notchWidth')
    await fake.answerReads()
    expect(reader.getState()).toEqual(measured)
  })

  it('drops answers and changes that come after the view went away', async () => {
    const fake = fakeSources({ notchHeight: '30' })
    const reader = createGeometryReader(fake.sources)
    const seen: NotchGeometry[] = []
    reader.subscribe((next) => seen.push(next))
    const stop = reader.start()
    stop()
    fake.geometry.resolve(measured)
    await fake.answerReads()
    expect(fake.listenerCount()).toBe(0)
    expect(reader.getState()).toEqual(defaultGeometry)
    expect(seen).toEqual([])
  })

  it('tells subscribers only when a value changes', async () => {
    const fake = fakeSources({ notchWidth: '185' })
    const reader = createGeometryReader(fake.sources)
    const seen: NotchGeometry[] = []
    reader.subscribe((next) => seen.push(next))
    reader.start()
    fake.geometry.resolve(measured)
    await fake.answerReads()
    const settled = reader.getState()
    await fake.changed('notchWidth')
    await fake.answerReads()
    expect(reader.getState()).toBe(settled)
    expect(seen).toEqual([measured])
  })
})
