import { act, cleanup, fireEvent, screen } from '@testing-library/react'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import type { Profile, ProfileStore } from '../composer/profileStore'
import { NotchView } from './NotchView'
import { renderIn } from './testing/renderNotch'
import { createTestNotchEnvironment } from './testing/testEnvironment'

beforeEach(() => vi.useFakeTimers({ now: new Date(2025, 0, 6, 10) }))
afterEach(() => {
  cleanup()
  vi.useRealTimers()
})

// A list that got past every check, holding a profile the composer cannot draw.
const holding = (profiles: unknown[]): ProfileStore => ({
  getState: () => ({ profiles: profiles as Profile[] }),
  subscribe: () => () => {},
  load: async () => {},
  save: () => {},
  remove: () => {},
})

describe('a card that fails to draw', () => {
  it('leaves the notch, its countdown and the other cards working', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {})
    const setup = createTestNotchEnvironment()
    setup.env.profiles = holding([{ name: { first: 'A' }, task: 'a', minutes: 25, sound: 'none' }])
    const ticker = { subscribe: () => () => {}, remainingMs: () => 24 * 60_000 }
    const view = renderIn(setup, <NotchView ticker={ticker} />)
    const mode = () => view.container.querySelector('[data-notch-view]')?.getAttribute('data-mode')

    fireEvent.click(view.container.querySelector('[data-notch-shape]')!)
    expect(mode()).toBe('expanded-prepare')
    expect(view.container.querySelector('[data-card="expanded-prepare"]')!.textContent).toBe('')

    act(() => setup.env.timer.start('Write', 25))
    expect(screen.getByText('Write')).toBeTruthy()
    act(() => vi.advanceTimersByTime(2000))
    act(() => setup.env.surface.collapse())
    expect([mode(), screen.getByRole('timer', { hidden: true }).textContent]).toEqual([
      'collapsed-session',
      '24:00',
    ])
  })
})
