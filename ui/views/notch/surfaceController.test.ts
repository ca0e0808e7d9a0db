import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { createTimerStore, type TimerStatus } from '../../engine/timer/timerStore'
import type { NoticeSource } from './notices'
import { createSurfaceController, type KeyInput } from './surfaceController'
import { createSurfaceStore } from '../../engine/notch/surfaceStore'

function setup({ screenReader = false } = {}) {
  const surface = createSurfaceStore()
  const timer = createTimerStore(() => Date.now())
  let notice: { kind: string; title: string } | null = null
  const notices: NoticeSource = {
    getState: () => ({ active: notice }),
    subscribe: () => () => {},
    dismiss: () => {
      notice = null
    },
  }
  const released: number[] = []
  const controller = createSurfaceController({
    surface,
    timer,
    notices,
    releaseFocus: () => released.push(Date.now()),
    screenReaderRunning: () => screenReader,
    setTimeout: (fn, ms) => window.setTimeout(fn, ms),
    clearTimeout: (id) => window.clearTimeout(id),
  })
  const state = () => surface.getState().state
  const status = () => timer.getState().status
  const showNotice = (kind: string) => {
    notice = { kind, title: kind }
  }
  return { surface, timer, controller, state, status, released, showNotice, notice: () => notice }
}

const key = (k: string, extra: Partial<KeyInput> = {}) => {
  const prevented = { value: false }
  const input: KeyInput = {
    key: k,
    ctrlKey: false,
    metaKey: false,
    inTextField: false,
    preventDefault: () => (prevented.value = true),
    ...extra,
  }
  return { input, prevented }
}

beforeEach(() => vi.useFakeTimers({ now: new Date(2025, 0, 6, 10) }))
afterEach(() => vi.useRealTimers())

describe('pointer and timer delays', () => {
  it('hovering an idle notch widens it; leaving narrows it', () => {
    const s = setup()
    s.controller.hover(true)
    expect(s.state()).toBe('hover')
    s.controller.hover(false)
    expect(s.state()).toBe('idle')
  })

  it('a started session folds the card away after 2 s and hands focus back; resuming does not', () => {
    const s = setup()
    s.controller.click()
    s.timer.start('Write', 25)
    vi.advanceTimersByTime(1999)
    expect([s.state(), s.released.length]).toEqual(['expanded', 0])
    vi.advanceTimersByTime(1)
    expect([s.state(), s.released.length]).toEqual(['idle', 1])
    s.surface.expand()
    s.timer.pause()
    s.timer.resume()
    vi.advanceTimersByTime(5000)
    expect([s.state(), s.released.length]).toEqual(['expanded', 1])
  })

  it('every fold of the card hands the keyboard back, once', () => {
    const clickOpen = (s: ReturnType<typeof setup>) => s.controller.click()
    const sessionOpen = (s: ReturnType<typeof setup>) => {
      s.timer.start('Write', 25)
      vi.advanceTimersByTime(2000)
      s.controller.hover(true)
    }
    const cases: { what: string; open: typeof clickOpen; fold: (s: ReturnType<typeof setup>) => void }[] = [
      { what: 'Escape', open: clickOpen, fold: (s) => s.controller.key(key('Escape').input) },
      { what: 'focus lost', open: clickOpen, fold: (s) => s.controller.blur() },
      {
        what: 'pointer gone from a session card',
        open: sessionOpen,
        fold: (s) => {
          s.controller.hover(false)
          vi.advanceTimersByTime(3000)
        },
      },
    ]
    for (const { what, open, fold } of cases) {
      const s = setup()
      open(s)
      const before = s.released.length
      expect([what, s.state()]).toEqual([what, 'expanded'])
      fold(s)
      expect([what, s.state(), s.released.length - before]).toEqual([what, 'idle', 1])
    }
  })

  it('hovering a running session opens the card; leaving collapses it 3 s later unless the pointer returns', () => {
    const s = setup()
    s.timer.start('Write', 25)
    vi.advanceTimersByTime(2000)
    s.controller.hover(true)
    expect(s.state()).toBe('expanded')
    s.controller.hover(false)
    vi.advanceTimersByTime(2500)
    s.controller.hover(true)
    vi.advanceTimersByTime(5000)
    expect(s.state()).toBe('expanded')
    s.controller.hover(false)
    vi.advanceTimersByTime(2999)
    expect(s.state()).toBe('expanded')
    vi.advanceTimersByTime(1)
    expect(s.state()).toBe('idle')
  })

  it('the completion card stays while hovered and is dismissed 8 s after the pointer leaves', () => {
    const s = setup()
    s.timer.start('Write', 25)
    vi.advanceTimersByTime(2000)
    s.timer.complete()
    expect(s.state()).toBe('expanded')
    vi.advanceTimersByTime(7000)
    s.controller.hover(true)
    vi.advanceTimersByTime(60_000)
    expect([s.state(), s.status()]).toEqual(['expanded', 'completed'])
    s.controller.hover(false)
    vi.advanceTimersByTime(7999)
    expect(s.status()).toBe('completed')
    vi.advanceTimersByTime(1)
    expect([s.state(), s.status()]).toEqual(['idle', 'idle'])
  })

  it.each<[string, TimerStatus, (s: ReturnType<typeof setup>) => void]>([
    [
      '"Complete session" is clicked under the pointer',
      'completed',
      (s) => {
        s.timer.start('Write', 25)
        vi.advanceTimersByTime(2000)
        s.controller.hover(true)
        s.timer.complete()
      },
    ],
    [
      'the session runs out under a pointer resting on the band',
      'completed',
      (s) => {
        s.controller.hover(true)
        s.controller.click()
        s.timer.start('Write', 25)
        vi.advanceTimersByTime(2000)
        s.timer.complete()
      },
    ],
    [
      'the session runs out after the pointer came and went',
      'idle',
      (s) => {
        s.timer.start('Write', 25)
        s.controller.hover(true)
        s.controller.hover(false)
        s.timer.complete()
      },
    ],
  ])('when %s, the completion hold runs only while the pointer is outside', (_, after, reach) => {
    const s = setup()
    reach(s)
    vi.advanceTimersByTime(60_000)
    expect(s.status()).toBe(after)
  })

  it('unhovered, the completion card dismisses itself after 8 s', () => {
    const s = setup()
    s.timer.start('Write', 25)
    s.timer.complete()
    vi.advanceTimersByTime(8000)
    expect([s.state(), s.status()]).toEqual(['idle', 'idle'])
  })

  it('while a screen reader runs, the completion card waits for an answer, even after a hover', () => {
    const s = setup({ screenReader: true })
    s.timer.start('Write', 25)
    s.timer.complete()
    vi.advanceTimersByTime(60_000)
    s.controller.hover(true)
    s.controller.hover(false)
    vi.advanceTimersByTime(60_000)
    expect([s.state(), s.status()]).toEqual(['expanded', 'completed'])
    s.controller.key(key('Escape').input)
    expect([s.state(), s.status()]).toEqual(['idle', 'idle'])
  })

  it('a break from the completion card collapses 0.8 s later and is not cut short by the hold', () => {
    const s = setup()
    s.timer.start('Write', 25)
    s.timer.complete()
    s.timer.startBreak(5)
    vi.advanceTimersByTime(799)
    expect(s.state()).toBe('expanded')
    vi.advanceTimersByTime(1)
    expect([s.state(), s.released.length]).toEqual(['idle', 1])
    vi.advanceTimersByTime(10_000)
    expect(s.status()).toBe('break')
  })

  it('"Skip" leaves the composer open', () => {
    const s = setup()
    s.timer.start('Write', 25)
    s.timer.complete()
    s.timer.dismiss()
    vi.advanceTimersByTime(20_000)
    expect([s.state(), s.status()]).toEqual(['expanded', 'idle'])
  })

  it('a pending start delay is cancelled by the next status change', () => {
    const s = setup()
    s.controller.click()
    s.timer.start('Write', 25)
    vi.advanceTimersByTime(1000)
    s.timer.pause()
    vi.advanceTimersByTime(5000)
    expect([s.state(), s.released.length]).toEqual(['expanded', 0])
  })

  it('double click restarts the last session only from idle', () => {
    const s = setup()
    s.controller.doubleClick()
    expect(s.status()).toBe('idle')
    s.timer.start('Write', 45)
    s.timer.complete()
    s.timer.dismiss()
    s.controller.doubleClick()
    expect([s.status(), s.timer.getState().task, s.timer.getState().durationMinutes]).toEqual([
      'running',
      'Write',
      45,
    ])
  })

  it('a click opens the card unless the completion card holds it', () => {
    const s = setup()
    s.controller.click()
    expect(s.state()).toBe('expanded')
    s.surface.collapse()
    s.timer.start('Write', 25)
    s.timer.complete()
    s.surface.collapse()
    s.controller.click()
    expect(s.state()).toBe('idle')
  })
})

describe('keys', () => {
  // The key is either taken (default prevented) or left to the focused control, never both.
  it.each<[string, TimerStatus, Partial<KeyInput>, TimerStatus, boolean]>([
    ['running', 'running', {}, 'paused', true],
    ['paused', 'paused', {}, 'running', true],
    ['running, typed into a field', 'running', { inTextField: true }, 'running', false],
    ['idle', 'idle', {}, 'idle', false],
  ])('Space while %s', (_, from, extra, to, taken) => {
    const s = setup()
    if (from !== 'idle') s.timer.start('Write', 25)
    if (from === 'paused') s.timer.pause()
    const { input, prevented } = key(' ', extra)
    s.controller.key(input)
    expect([s.status(), prevented.value]).toEqual([to, taken])
  })

  it('Escape with nothing open stays idle; on the completion card it dismisses and collapses', () => {
    const s = setup()
    s.controller.key(key('Escape').input)
    expect([s.state(), s.status()]).toEqual(['idle', 'idle'])
    s.timer.start('Write', 25)
    s.timer.complete()
    s.controller.key(key('Escape').input)
    expect([s.state(), s.status()]).toEqual(['idle', 'idle'])
  })

  it('Escape dismisses a shown notice', () => {
    const s = setup()
    s.showNotice('milestone')
    s.surface.expand()
    s.controller.key(key('Escape').input)
    expect([s.notice(), s.state()]).toEqual([null, 'idle'])
  })

  it.each([{ ctrlKey: true }, { metaKey: true }])(
    'the expand shortcut %o opens the card and suppresses the default',
    (mods) => {
      const s = setup()
      const { input, prevented } = key('f', mods)
      s.controller.key(input)
      expect([s.state(), prevented.value]).toEqual(['expanded', true])
      const plain = key('f')
      s.surface.collapse()
      s.controller.key(plain.input)
      expect([s.state(), plain.prevented.value]).toEqual(['idle', false])
    },
  )
})

describe('window blur', () => {
  it('collapses the composer', () => {
    const s = setup()
    s.controller.click()
    s.controller.blur()
    expect(s.state()).toBe('idle')
  })

  it('keeps the completion card and an "update" notice, dismisses other notices', () => {
    const s = setup()
    s.timer.start('Write', 25)
    s.timer.complete()
    s.controller.blur()
    expect(s.state()).toBe('expanded')
    s.timer.dismiss()
    s.showNotice('update')
    s.controller.blur()
    expect(s.notice()).toEqual({ kind: 'update', title: 'update' })
    s.showNotice('milestone')
    s.controller.blur()
    expect(s.notice()).toBeNull()
  })
})
