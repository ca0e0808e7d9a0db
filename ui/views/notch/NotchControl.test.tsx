import { act, cleanup, fireEvent, screen } from '@testing-library/react'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import type { NotchEnvironment } from './environment'
import { NotchView } from './NotchView'
import { renderIn, renderNotch } from './testing/renderNotch'
import { createTestNotchEnvironment } from './testing/testEnvironment'

beforeEach(() => vi.useFakeTimers({ now: new Date(2025, 0, 6, 10) }))
afterEach(() => {
  cleanup()
  vi.useRealTimers()
})

const control = () => document.querySelector('[data-notch-control]')
const mode = () => document.querySelector('[data-notch-view]')!.getAttribute('data-mode')

function manualTicker(ms: number) {
  const listeners = new Set<() => void>()
  let remaining = ms
  return {
    subscribe: (l: () => void) => (listeners.add(l), () => listeners.delete(l)),
    remainingMs: () => remaining,
    set(next: number) {
      remaining = next
      listeners.forEach((l) => l())
    },
  }
}

describe('the collapsed notch control', () => {
  it.each<[string, (env: NotchEnvironment) => void, number, string]>([
    ['idle', () => {}, 0, 'Ombrel: idle. Opens the session composer'],
    [
      'running',
      (env) => env.timer.start('Write', 25),
      24 * 60_000 + 1,
      'Ombrel: focusing, 25 minutes left. Opens the session card',
    ],
    [
      'paused',
      (env) => (env.timer.start('Write', 25), env.timer.pause()),
      60_000,
      'Ombrel: paused, 1 minute left. Opens the session card',
    ],
    [
      'on a break',
      (env) => (env.timer.start('Write', 25), env.timer.complete(), env.timer.startBreak(5)),
      4 * 60_000,
      'Ombrel: on a break, 4 minutes left. Opens the session card',
    ],
  ])('is a button named for what it opens and the state, %s', (_, arrange, remaining, name) => {
    const s = renderNotch(<NotchView ticker={manualTicker(remaining)} />)
    act(() => arrange(s.env))
    act(() => s.env.surface.collapse())
    expect(screen.getByRole('button', { name })).toBe(control())
  })

  it('follows the ticker to the minute, a started minute counting whole', () => {
    const ticker = manualTicker(25 * 60_000)
    const s = renderNotch(<NotchView ticker={ticker} />)
    act(() => s.env.timer.start('Write', 25))
    act(() => s.env.surface.collapse())
    const minutes = [24 * 60_000 + 59_000, 24 * 60_000 + 1_000, 24 * 60_000, 30_000].map((ms) => {
      act(() => ticker.set(ms))
      return control()!
        .getAttribute('aria-label')!
        .match(/(\d+) minutes? left/)![1]
    })
    expect(minutes).toEqual(['25', '25', '24', '1'])
  })

  it.each([
    ['a press without the pointer (Enter, an accessibility action) asks for the keyboard', 0, ['takeFocus']],
    ['a pointer click leaves the keyboard to the window manager', 1, []],
  ])('opens the composer; %s', (_, detail, focusCalls) => {
    const s = renderNotch(<NotchView ticker={null} />)
    fireEvent.click(control()!, { detail })
    expect(mode()).toBe('expanded-prepare')
    expect(control()).toBeNull()
    expect(s.calls.filter((c) => c === 'takeFocus')).toEqual(focusCalls)
  })

  // The page's ticker is quiet while the host draws the resting countdown; `ticker` here never moves.
  it.each([
    ['with an assistive technology listening, follows the clock', true, ['25', '25', '24', '23']],
    ['with none listening, keeps to the ticker', false, ['25', '25', '25', '25']],
  ])('at rest, the name %s', async (_, listening, minutes) => {
    const setup = createTestNotchEnvironment({ screenReader: listening })
    setup.env.now = () => Date.now()
    const s = renderIn(setup, <NotchView ticker={manualTicker(25 * 60_000)} />)
    await act(async () => {})
    act(() => s.env.timer.start('Write', 25))
    act(() => s.env.surface.collapse())
    const seen = [0, 59_000, 2_000, 60_000].map((ms) => {
      act(() => vi.advanceTimersByTime(ms))
      return control()!
        .getAttribute('aria-label')!
        .match(/(\d+) minutes left/)![1]
    })
    expect(seen).toEqual(minutes)
  })
})
