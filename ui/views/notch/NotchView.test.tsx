import { act, cleanup, fireEvent, screen } from '@testing-library/react'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import type { TimerStatus } from '../../engine/timer/timerStore'
import type { NotchEnvironment } from './environment'
import { NotchView } from './NotchView'
import { renderNotch } from './testing/renderNotch'

beforeEach(() => vi.useFakeTimers({ now: new Date(2025, 0, 6, 10) }))
afterEach(() => {
  cleanup()
  vi.useRealTimers()
})

const mode = (container: HTMLElement) =>
  container.querySelector('[data-notch-view]')!.getAttribute('data-mode')
const zones = (calls: string[]) => calls.filter((c) => c.startsWith('setZone'))

describe('NotchView', () => {
  it('reports the zone on mount and when the shape changes size, never on a countdown tick', () => {
    const ticks = new Set<() => void>()
    let remaining = 25 * 60_000
    const ticker = {
      subscribe: (l: () => void) => (ticks.add(l), () => ticks.delete(l)),
      remainingMs: () => remaining,
    }
    const s = renderNotch(<NotchView ticker={ticker} />)
    act(() => s.hover(true))
    act(() => s.hover(false))
    act(() => s.env.timer.start('Write', 25))
    act(() => vi.advanceTimersByTime(2000))
    const before = zones(s.calls).length
    for (let i = 0; i < 5; i++) {
      remaining -= 1000
      act(() => ticks.forEach((l) => l()))
    }
    expect(zones(s.calls).length).toBe(before)
    expect(screen.getByRole('timer', { hidden: true }).textContent).toBe('24:55')
    act(() => s.hover(true))
    act(() => s.hover(false))
    act(() => vi.advanceTimersByTime(3000))
    expect(zones(s.calls)).toEqual([
      'setZone 254x38',
      'setZone 270x38',
      'setZone 254x38',
      'setZone 310x38',
      'setZone 440x380',
      'setZone 310x38',
    ])
  })

  it('a click opens the composer, Space typed in its field is text, Escape closes it', () => {
    const s = renderNotch(<NotchView ticker={null} />)
    fireEvent.click(s.container.querySelector('[data-notch-shape]')!)
    expect(mode(s.container)).toBe('expanded-prepare')
    const field = screen.getByPlaceholderText('What are you focusing on today?')
    expect(document.activeElement).toBe(field)
    expect(s.env.surface.getState().typing).toBe(true)
    fireEvent.keyDown(field, { key: ' ' })
    expect(mode(s.container)).toBe('expanded-prepare')
    fireEvent.keyDown(window, { key: 'Escape' })
    expect([mode(s.container), s.env.surface.getState().typing]).toEqual(['collapsed-idle', false])
  })

  it('the companion in the composer thinks while the task field has focus, and only then', () => {
    const s = renderNotch(<NotchView ticker={null} />)
    fireEvent.click(s.container.querySelector('[data-notch-shape]')!)
    const mood = () => s.container.querySelector('[data-card] [data-mood]')!.getAttribute('data-mood')
    const field = screen.getByPlaceholderText('What are you focusing on today?')
    expect(mood()).toBe('thinking')
    act(() => field.blur())
    expect(mood()).not.toBe('thinking')
    act(() => field.focus())
    expect(mood()).toBe('thinking')
    act(() => s.env.timer.start('Write', 25))
    expect(s.container.querySelector('[data-card]')!.getAttribute('data-card')).toBe('expanded-session')
    expect(mood()).not.toBe('thinking')
  })

  it('the settings button opens settings without reaching the shape', () => {
    const s = renderNotch(<NotchView ticker={null} />)
    expect(screen.queryByRole('button', { name: 'Settings' })).toBeNull()
    act(() => s.env.surface.expand())
    fireEvent.click(screen.getByRole('button', { name: 'Settings' }))
    expect(s.calls).toContain('open settings')
    act(() => s.env.surface.collapse())
    expect(screen.queryByRole('button', { name: 'Settings' })).toBeNull()
  })

  it('shows the running card, then the completion card, and "Skip" leaves the composer open', async () => {
    const s = renderNotch(<NotchView ticker={null} />)
    act(() => s.env.timer.start('Write report', 25))
    act(() => s.env.surface.expand())
    expect(screen.getByText('Write report')).toBeTruthy()
    fireEvent.click(screen.getByRole('button', { name: 'Pause' }))
    expect(screen.getByText('Paused')).toBeTruthy()
    fireEvent.click(screen.getByRole('button', { name: 'Complete session' }))
    expect(screen.getByText('Nice work.')).toBeTruthy()
    expect(screen.getByText('25 minutes of focused work')).toBeTruthy()
    fireEvent.click(screen.getByRole('button', { name: 'Skip' }))
    act(() => vi.advanceTimersByTime(10_000))
    expect([mode(s.container), s.env.timer.getState().status]).toEqual(['expanded-prepare', 'idle'])
  })

  // A key left to a focused button also presses it when released; a key the notch takes must not be.
  it.each<[string, 'button' | 'radio', string, (env: NotchEnvironment) => void, TimerStatus, boolean]>([
    [
      'on "Pause" just clicked resumes and is kept from the button',
      'button',
      'Pause',
      (env) => env.timer.start('Write', 25),
      'running',
      false,
    ],
    ['on a duration chip of the composer is left to the chip', 'radio', '45 minutes', () => {}, 'idle', true],
  ])('Space %s', (_, role, name, before, status, leftToButton) => {
    const s = renderNotch(<NotchView ticker={null} />)
    act(() => before(s.env))
    act(() => s.env.surface.expand())
    const button = screen.getByRole(role, { name })
    act(() => button.focus())
    fireEvent.click(button)
    const notPrevented = fireEvent.keyDown(button, { key: ' ' })
    expect([s.env.timer.getState().status, notPrevented]).toEqual([status, leftToButton])
  })

  // By the second click the first has opened the card, so where the pair began decides; `under` is what the
  // resting pointer hits at each click.
  it.each<[string, boolean, (container: HTMLElement) => Element, TimerStatus]>([
    [
      'on the collapsed notch restarts the last session',
      false,
      (c) => c.querySelector('[data-card]') ?? c.querySelector('[data-notch-control]')!,
      'running',
    ],
    [
      'on the collapsed notch restarts it though the second press lands on the task field the first revealed',
      false,
      (c) => c.querySelector('input') ?? c.querySelector('[data-notch-shape]')!,
      'running',
    ],
    ['on a task title in the open composer does not', true, () => screen.getByText('Read'), 'idle'],
  ])('a double click %s', async (_, composerOpen, under, status) => {
    const s = renderNotch(<NotchView ticker={null} />)
    await act(async () => {
      await s.env.tasks.add('Read', 25)
    })
    act(() => {
      s.env.timer.start('Write', 45)
      s.env.timer.complete()
      s.env.timer.dismiss()
      if (!composerOpen) s.env.surface.collapse()
    })
    fireEvent.click(under(s.container), { detail: 1 })
    fireEvent.click(under(s.container), { detail: 2 })
    fireEvent.dblClick(under(s.container), { detail: 2 })
    expect(s.env.timer.getState().status).toBe(status)
  })

  it.each<[string, () => Element]>([
    ['on the shape', () => document.querySelector('[data-notch-shape]')!],
    ['aimed at the page itself, as WebKit may while the shape changes size', () => document.documentElement],
  ])("a right click %s opens the notch's menu instead of the page's", async (_, target) => {
    const s = renderNotch(<NotchView ticker={null} />)
    const click = new MouseEvent('contextmenu', { bubbles: true, cancelable: true })
    act(() => {
      target().dispatchEvent(click)
    })
    expect(click.defaultPrevented).toBe(true)
    await vi.waitFor(() => expect(s.calls).toContain('menu 7'))
  })

  it.each([
    [false, true],
    [true, false],
  ])(
    'the composer opened by the pointer during a break, the window holding the keyboard: %s, asks for it',
    (holdsKeyboard, asked) => {
      vi.spyOn(document, 'hasFocus').mockReturnValue(holdsKeyboard)
      const s = renderNotch(<NotchView ticker={null} />)
      act(() => {
        s.env.timer.start('Write', 25)
        s.env.timer.complete()
        s.env.timer.startBreak(5)
      })
      act(() => vi.advanceTimersByTime(800))
      act(() => s.hover(true))
      expect(mode(s.container)).toBe('expanded-prepare')
      expect(s.calls.includes('takeFocus')).toBe(asked)
      vi.restoreAllMocks()
    },
  )
  // happy-dom lays nothing out: the shape's box is given here as the window would draw it.
  it.each([
    ['the menu key', { key: 'ContextMenu' }, 'menu 7 below 120,0 254x38'],
    ['Shift+F10', { key: 'F10', shiftKey: true }, 'menu 7 below 120,0 254x38'],
    ['F10 alone', { key: 'F10' }, null],
  ])("%s opens the notch's menu below the notch, not at the pointer", async (_, key, shown) => {
    const s = renderNotch(<NotchView ticker={null} />)
    const shape = s.container.querySelector('[data-notch-shape]')!
    shape.getBoundingClientRect = () => new DOMRect(120, 0, 254, 38)
    const notPrevented = fireEvent.keyDown(window, key)
    expect(notPrevented).toBe(shown === null)
    // The menu waits for the host to say which update entries it has.
    await act(async () => {})
    expect(s.calls.find((c) => c.startsWith('menu')) ?? null).toBe(shown)
  })

  it('blur collapses the composer but keeps the completion card', () => {
    const s = renderNotch(<NotchView ticker={null} />)
    act(() => s.env.surface.expand())
    act(() => s.blur())
    expect(mode(s.container)).toBe('collapsed-idle')
    act(() => s.env.timer.start('Write', 25))
    act(() => s.env.timer.complete())
    act(() => s.blur())
    expect(mode(s.container)).toBe('expanded-completed')
  })

  it.each([
    ['never seen', {}, true],
    ['seen', { seenFirstRunHint: '1' }, false],
  ])('the first-run hint when %s', async (_, settings, shown) => {
    const s = renderNotch(<NotchView ticker={null} />, { settings })
    await act(async () => {})
    expect(screen.queryByText('↑ click the notch') !== null).toBe(shown)
    // The box the window keeps for it where nothing composites, kept while it shows and no longer.
    const boxes = () => s.calls.filter((c) => c.startsWith('setHintBox'))
    if (!shown) {
      expect(boxes()).toEqual([])
      return
    }
    expect(boxes().at(-1)).toMatch(/^setHintBox \d+,\d+ \d+x\d+$/)
    act(() => s.hover(true))
    expect(s.values.get('seenFirstRunHint')).toBe('1')
    expect(boxes().at(-1)).toBe('setHintBox none')
  })

  it.each([
    [false, ['0px', '3px', '0px']],
    [true, ['0px', '0px', '0px']],
  ])(
    'the hint bobs down 3 points and back every 2 s unless reduced motion is %s',
    async (reducedMotion, offsets) => {
      vi.useFakeTimers({
        now: new Date(2025, 0, 6, 10),
        toFake: ['setTimeout', 'clearTimeout', 'Date', 'performance'],
      })
      renderNotch(<NotchView ticker={null} />, { reducedMotion })
      await act(async () => {})
      const bob = () => (screen.getByText('↑ click the notch').parentElement as HTMLElement).style.transform
      const seen = [bob()]
      for (const ms of [1000, 1000]) {
        act(() => vi.advanceTimersByTime(ms))
        seen.push(bob())
      }
      expect(seen).toEqual(offsets.map((y) => `translateY(${y})`))
    },
  )
})
