import { describe, expect, it } from 'vitest'
import { createProfileStore, type Profile } from './profileStore'

function setup(stored: string | null = null) {
  const values = new Map<string, string>()
  if (stored !== null) values.set('focusProfiles', stored)
  const store = createProfileStore({
    getSetting: async (key) => values.get(key) ?? null,
    setSetting: async (key, value) => {
      if (value === null) values.delete(key)
      else values.set(key, value)
    },
  })
  return { store, values, names: () => store.getState().profiles.map((p) => p.name) }
}

const profile = (name: string, minutes = 25): Profile => ({ name, task: name, minutes, sound: 'none' })

describe('profileStore', () => {
  it.each([
    ['bad JSON', '[{', []],
    ['an object', '{"name":"x"}', []],
    ['a number', '5', []],
    ['an array', '[{"name":"A","task":"a","minutes":45,"sound":"rain"}]', ['A']],
  ])('load of %s', async (_, text, names) => {
    const s = setup(text)
    await s.store.load()
    expect(s.names()).toEqual(names)
  })

  const good = { name: 'A', task: 'a', minutes: 45, sound: 'rain' }
  it.each([
    ['null', null],
    ['a number', 7],
    ['a name that is an object', { ...good, name: { first: 'A' } }],
    ['no task', { name: 'B', minutes: 45, sound: 'rain' }],
    ['minutes as text', { ...good, minutes: '45' }],
    ['2.5 minutes', { ...good, minutes: 2.5 }],
    ['a million minutes', { ...good, minutes: 1e6 }],
    ['no sound', { name: 'B', task: 'b', minutes: 45 }],
  ])('an element with %s is left out, and the stored text is left alone', async (_, damaged) => {
    const text = JSON.stringify([damaged, good, damaged])
    const s = setup(text)
    await s.store.load()
    expect(s.store.getState().profiles).toEqual([good])
    expect(s.values.get('focusProfiles')).toBe(text)
  })

  it('a load of unusable text keeps what was there', async () => {
    const s = setup('[{"name":"A","task":"a","minutes":45,"sound":"rain"}]')
    await s.store.load()
    s.values.set('focusProfiles', 'nope')
    await s.store.load()
    expect(s.names()).toEqual(['A'])
  })

  it('saving a name again in other case replaces it and puts it first', () => {
    const s = setup()
    s.store.save(profile('Deep work', 90))
    s.store.save(profile('Email'))
    s.store.save(profile('deep WORK', 45))
    expect(s.names()).toEqual(['deep WORK', 'Email'])
    expect(JSON.parse(s.values.get('focusProfiles')!)).toEqual([
      { name: 'deep WORK', task: 'deep WORK', minutes: 45, sound: 'none' },
      { name: 'Email', task: 'Email', minutes: 25, sound: 'none' },
    ])
  })

  it('a seventh profile drops the oldest', () => {
    const s = setup()
    for (const n of ['1', '2', '3', '4', '5', '6', '7']) s.store.save(profile(n))
    expect(s.names()).toEqual(['7', '6', '5', '4', '3', '2'])
  })

  it('removing the last profile deletes the key', () => {
    const s = setup()
    s.store.save(profile('A'))
    s.store.save(profile('B'))
    s.store.remove('A')
    expect(s.values.has('focusProfiles')).toBe(true)
    s.store.remove('B')
    expect([s.names(), s.values.has('focusProfiles')]).toEqual([[], false])
  })
})
