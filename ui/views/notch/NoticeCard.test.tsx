import { act, cleanup, fireEvent, screen, within } from '@testing-library/react'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { createNoticeStore, STORAGE_NOTICE_KIND, type Notice } from '../../engine/notices/noticeStore'
import { NotchView } from './NotchView'
import { renderIn } from './testing/renderNotch'
import { createTestNotchEnvironment } from './testing/testEnvironment'

beforeEach(() => vi.useFakeTimers({ now: new Date(2025, 0, 6, 10) }))
afterEach(() => {
  cleanup()
  vi.useRealTimers()
})

function showIn(notice: Notice, { composerOpen = false } = {}) {
  const setup = createTestNotchEnvironment()
  const jumps: string[] = []
  setup.env.gestures.trigger = (g) => jumps.push(g)
  const notices = createNoticeStore({
    getSetting: async () => null,
    jump: () => setup.env.gestures.trigger('jumpPush'),
    expand: () => setup.env.surface.expand(),
    collapse: () => setup.env.surface.collapse(),
    now: Date.now,
    setTimeout: (fn, ms) => window.setTimeout(fn, ms),
    clearTimeout: (id) => window.clearTimeout(id),
  })
  setup.env.notices = notices
  if (composerOpen) setup.env.surface.expand()
  const view = renderIn(setup, <NotchView ticker={null} />)
  act(() => notices.show(notice))
  act(() => vi.advanceTimersByTime(180))
  const mode = () => view.container.querySelector('[data-notch-view]')!.getAttribute('data-mode')
  return { ...view, notices, jumps, mode }
}

const update: Notice = { kind: 'update', title: 'Ombrel 1.3 is ready', body: '', version: '1.3.0' }
const guard: Notice = { kind: 'app', title: 'Back to work?', body: "Slack can wait — you're focusing." }

describe('the notice card', () => {
  it('an update: the title alone above Restart Now and Later; Restart Now restarts without dismissing', () => {
    const s = showIn(update)
    expect(s.mode()).toBe('push')
    expect(s.jumps).toEqual(['jumpPush'])
    const card = s.container.querySelector('[data-notice]')!
    expect(card.querySelectorAll('[data-notice-title] + div')).toHaveLength(0)
    expect([...card.querySelectorAll('button')].map((b) => b.textContent)).toEqual(['Restart Now', 'Later'])
    fireEvent.click(screen.getByText('Restart Now'))
    expect(s.calls).toContain('restartToUpdate')
    expect(s.mode()).toBe('push')
    // It outlasts any expiry and the loss of focus.
    act(() => vi.advanceTimersByTime(10 * 60_000))
    act(() => s.blur())
    expect(s.mode()).toBe('push')
    fireEvent.click(screen.getByText('Later'))
    expect([s.mode(), s.notices.getState().active]).toEqual(['collapsed-idle', null])
  })

  // notice, its one button
  const buttons: [Notice, string][] = [
    [guard, 'Back to focus'],
    [{ kind: 'other', title: 'Something else' }, 'Nice'],
    // A warning and an answer have nothing to congratulate.
    [{ kind: STORAGE_NOTICE_KIND, title: 'Can’t save your sessions' }, 'OK'],
    [
      { kind: 'update-check', title: 'You’re up to date', body: 'This is the newest version of Ombrel.' },
      'OK',
    ],
  ]
  it.each(buttons)('a notice of kind $kind has one button, %s, which dismisses it', (notice, label) => {
    const s = showIn(notice, { composerOpen: true })
    expect(s.mode()).toBe('push')
    // The card, apart from the live region that reads the notice out.
    const card = s.container.querySelector<HTMLElement>('[data-notice]')!
    expect(within(card).getByText(notice.title)).toBeTruthy()
    if (notice.body) expect(within(card).getByText(notice.body)).toBeTruthy()
    expect([...card.querySelectorAll('button')].map((b) => b.textContent)).toEqual([label])
    fireEvent.click(screen.getByText(label))
    // Dismissing closes the composer that was open before the notice too.
    expect([s.mode(), s.env.surface.getState().state]).toEqual(['collapsed-idle', 'idle'])
  })

  // how a notice is ended
  const endings: [string, Notice, (s: ReturnType<typeof showIn>) => void][] = [
    ['Escape ends an update notice', update, () => fireEvent.keyDown(window, { key: 'Escape' })],
    ['Escape ends a guard notice', guard, () => fireEvent.keyDown(window, { key: 'Escape' })],
    ['focus loss ends a guard notice', guard, (s) => s.blur()],
    ['7 s end a guard notice', guard, () => vi.advanceTimersByTime(7000 - 180)],
  ]
  it.each(endings)('%s', (_name, notice, end) => {
    const s = showIn(notice)
    expect(s.mode()).toBe('push')
    act(() => end(s))
    expect(s.mode()).toBe('collapsed-idle')
  })

  it('stays in front of a running session’s own collapse', () => {
    const s = showIn(update)
    act(() => s.env.timer.start('Write', 25))
    act(() => vi.advanceTimersByTime(2000))
    expect([s.env.surface.getState().state, s.mode()]).toEqual(['idle', 'push'])
    fireEvent.click(screen.getByText('Later'))
    expect(s.mode()).toBe('collapsed-session')
  })
})
