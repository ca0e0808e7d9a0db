import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { createNoticeStore, STORAGE_NOTICE_KIND, type Notice } from './noticeStore'
import { globalTimers } from '../testing/globalTimers'

beforeEach(() => vi.useFakeTimers({ now: new Date(2025, 0, 6, 10) }))
afterEach(() => vi.useRealTimers())

const guard: Notice = { kind: 'app', title: 'Back to work?', body: "Slack can wait — you're focusing." }
const update: Notice = { kind: 'update', title: 'Ombrel updated', body: '', version: '1.2.0' }
const storage: Notice = { kind: STORAGE_NOTICE_KIND, title: 'Can’t save your sessions' }

function setup(settings: Record<string, string> = {}) {
  const log: string[] = []
  const store = createNoticeStore({
    getSetting: async (key) => settings[key] ?? null,
    jump: () => log.push('jump'),
    expand: () => log.push('expand'),
    collapse: () => log.push('collapse'),
    now: Date.now,
    setTimeout: globalTimers.setTimeout,
    clearTimeout: globalTimers.clearTimeout,
  })
  const shown = () => store.getState().active?.title ?? null
  return { store, log, shown }
}

describe('the pop-ups switch', () => {
  // stored text, whether notices show
  const cases: [string | undefined, boolean][] = [
    [undefined, true],
    ['1', true],
    ['0', false],
    ['yes', false],
  ]
  it.each(cases)('with "pushesEnabled" %s, shown: %s (update notices too)', async (text, shows) => {
    const { store, shown } = setup(text === undefined ? {} : { pushesEnabled: text })
    await store.loadEnabled()
    store.show(guard)
    const afterGuard = shown()
    store.show(update)
    expect([afterGuard, shown()]).toEqual(shows ? [guard.title, update.title] : [null, null])
    if (!shows) expect(store.getState().lastAt).toBe(0)
  })

  it('keeps its value when the setting cannot be read; switching off leaves a shown notice', async () => {
    const settings: Record<string, string> = {}
    const { store, shown } = setup(settings)
    store.show(update)
    settings.pushesEnabled = '0'
    await store.loadEnabled()
    expect([store.getState().enabled, shown()]).toEqual([false, update.title])

    const failing = createNoticeStore({
      getSetting: () => Promise.reject(new Error('locked')),
      jump: () => {},
      expand: () => {},
      collapse: () => {},
      now: Date.now,
      setTimeout: globalTimers.setTimeout,
      clearTimeout: globalTimers.clearTimeout,
    })
    await expect(failing.loadEnabled()).rejects.toThrow('locked')
    expect(failing.getState().enabled).toBe(true)
  })
})

describe('showing a notice', () => {
  it('jumps at once, opens the surface after 180 ms and closes it after 7 s', () => {
    const { store, log, shown } = setup()
    store.show(guard)
    expect([shown(), log]).toEqual([guard.title, ['jump']])
    vi.advanceTimersByTime(179)
    expect(log).toEqual(['jump'])
    vi.advanceTimersByTime(1)
    expect(log).toEqual(['jump', 'expand'])
    vi.advanceTimersByTime(7000 - 181)
    expect(shown()).toBe(guard.title)
    vi.advanceTimersByTime(1)
    expect([shown(), log]).toEqual([null, ['jump', 'expand', 'collapse']])
  })

  // how the notice goes within its first 180 ms
  const goneEarly: [string, (store: ReturnType<typeof setup>['store']) => void][] = [
    ['dismissed (Escape, a lost focus)', (store) => store.dismiss()],
    ['replaced by an update that is dismissed at once', (store) => (store.show(update), store.dismiss())],
  ]
  it.each(goneEarly)('a notice %s within 180 ms never opens the surface', (_name, end) => {
    const { store, log } = setup()
    store.show(guard)
    vi.advanceTimersByTime(100)
    end(store)
    vi.advanceTimersByTime(10_000)
    expect(log.filter((e) => e === 'expand')).toEqual([])
  })

  it('a notice replaced within 180 ms opens the surface once, for the newer one', () => {
    const { store, log } = setup()
    store.show(guard)
    vi.advanceTimersByTime(100)
    store.show(update)
    vi.advanceTimersByTime(179)
    expect(log.filter((e) => e === 'expand')).toEqual([])
    vi.advanceTimersByTime(1)
    expect(log.filter((e) => e === 'expand')).toEqual(['expand'])
  })

  // first, second, gap in ms, which is shown after the second arrives
  const sequences: [string, Notice, Notice, number, string | null][] = [
    [
      'two guard notices 30 s apart: the second is dropped',
      guard,
      { ...guard, title: 'again' },
      30_000,
      null,
    ],
    [
      'two guard notices 59.999 s apart: the second is dropped',
      guard,
      { ...guard, title: 'again' },
      59_999,
      null,
    ],
    ['two guard notices 60 s apart: both shown', guard, { ...guard, title: 'again' }, 60_000, 'again'],
    ['an update right after a guard notice replaces it', guard, update, 1, update.title],
    ['a guard notice 30 s after an update is dropped; the update stays', update, guard, 30_000, update.title],
    ['a guard notice 60 s after an update replaces it', update, guard, 60_000, guard.title],
    ['a storage notice 1 s after a guard notice replaces it', guard, storage, 1000, storage.title],
  ]
  it.each(sequences)('%s', (_name, first, second, gap, expected) => {
    const { store, shown } = setup()
    store.show(first)
    const firstAt = store.getState().lastAt
    vi.advanceTimersByTime(gap)
    store.show(second)
    expect(shown()).toBe(expected)
    // A dropped notice leaves the cooldown where it was.
    const restarts = expected === second.title && second.kind !== STORAGE_NOTICE_KIND
    expect(store.getState().lastAt).toBe(restarts ? firstAt + gap : firstAt)
  })

  it('a storage notice leaves the cooldown to the companion: a guard notice 1 s later replaces it', () => {
    const { store, shown } = setup()
    store.show(storage)
    vi.advanceTimersByTime(1000)
    store.show(guard)
    expect([shown(), store.getState().lastAt]).toEqual([guard.title, Date.now()])
  })

  it('the answer to the user’s own update check shows whatever the switch and the cooldown say, and leaves the cooldown alone', async () => {
    const answer: Notice = { kind: 'update-check', title: 'You’re up to date', body: 'Newest.' }
    const { store, shown } = setup({ pushesEnabled: '0' })
    await store.loadEnabled()
    store.show(answer)
    expect([shown(), store.getState().lastAt]).toEqual([answer.title, 0])
    store.dismiss()

    const on = setup()
    on.store.show(guard)
    const guardAt = on.store.getState().lastAt
    vi.advanceTimersByTime(1000)
    on.store.show(answer)
    expect([on.shown(), on.store.getState().lastAt]).toEqual([answer.title, guardAt])
    // It goes by itself, as a passing notice does.
    vi.advanceTimersByTime(7000)
    expect(on.shown()).toBeNull()
    expect(on.log.filter((e) => e === 'collapse')).toHaveLength(1)
  })

  it('a replaced guard notice’s timer does nothing: the update stays until dismissed', () => {
    const { store, log, shown } = setup()
    store.show(guard)
    vi.advanceTimersByTime(1000)
    store.show(update)
    vi.advanceTimersByTime(10 * 60_000)
    expect(shown()).toBe(update.title)
    expect(log).not.toContain('collapse')
    store.dismiss()
    expect([shown(), log.filter((e) => e === 'collapse')]).toEqual([null, ['collapse']])
  })

  it('a notice dismissed early is not taken by its timer from a later, equal notice', () => {
    const { store, log } = setup()
    store.show(guard)
    vi.advanceTimersByTime(3000)
    store.dismiss()
    // An equal record past the cooldown: the first record's timer must not end it.
    vi.advanceTimersByTime(60_000 - 3000)
    store.show({ ...guard })
    vi.advanceTimersByTime(6999)
    expect(store.getState().active).toEqual(guard)
    vi.advanceTimersByTime(1)
    expect(store.getState().active).toBeNull()
    expect(log.filter((e) => e === 'collapse')).toHaveLength(2)
  })

  it('dismissing with nothing shown neither collapses nor fails', () => {
    const { store, log } = setup()
    store.dismiss()
    expect(log).toEqual([])
  })

  it('stop cancels the pending opening and expiry', () => {
    const { store, log } = setup()
    store.show(guard)
    store.stop()
    vi.advanceTimersByTime(10_000)
    expect([store.getState().active?.title, log]).toEqual([guard.title, ['jump']])
  })
})
