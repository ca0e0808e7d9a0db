import { act, cleanup } from '@testing-library/react'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import type { Notice } from '../../engine/notices/noticeStore'
import type { NotchEnvironment } from './environment'
import { NotchView } from './NotchView'
import type { NoticeSource } from './notices'
import { renderIn } from './testing/renderNotch'
import { createTestNotchEnvironment } from './testing/testEnvironment'

beforeEach(() => vi.useFakeTimers({ now: new Date(2025, 0, 6, 10) }))
afterEach(() => {
  cleanup()
  vi.useRealTimers()
})

const region = (kind: string) => document.querySelector(`[data-announce="${kind}"]`)!

function settableNotices() {
  let active: Notice | null = null
  const listeners = new Set<() => void>()
  const source: NoticeSource = {
    getState: () => ({ active }),
    subscribe: (l) => (listeners.add(l), () => listeners.delete(l)),
    dismiss: () => {
      active = null
      listeners.forEach((l) => l())
    },
  }
  const show = (notice: Notice) => {
    active = notice
    listeners.forEach((l) => l())
  }
  return { source, show }
}

describe('announcements', () => {
  it.each<[string, (env: NotchEnvironment) => void, string, string]>([
    [
      'a start',
      (env) => env.timer.start('Write report', 25),
      'polite',
      'Focus session started: Write report, 25 minutes',
    ],
    ['a pause', (env) => (env.timer.start('Write', 25), env.timer.pause()), 'polite', 'Session paused'],
    [
      'the completion, urgently',
      (env) => (env.timer.start('Write', 45), env.timer.complete()),
      'assertive',
      'Session complete. Nice work: 45 minutes of focused work. Start another session, take a short break, or skip.',
    ],
    [
      "a break's end",
      (env) => (
        env.timer.start('Write', 25),
        env.timer.complete(),
        env.timer.startBreak(5),
        env.timer.finishBreak()
      ),
      'polite',
      'Break over',
    ],
  ])('%s is read from its live region', (_, act_, kind, text) => {
    const s = renderIn(createTestNotchEnvironment(), <NotchView ticker={null} />)
    const other = kind === 'polite' ? 'assertive' : 'polite'
    expect([
      region('polite').getAttribute('aria-live'),
      region('assertive').getAttribute('aria-live'),
    ]).toEqual(['polite', 'assertive'])
    act(() => act_(s.env))
    expect([region(kind).textContent, region(other).textContent]).toEqual([text, ''])
  })

  it('a notice is read politely when it appears', () => {
    const setup = createTestNotchEnvironment()
    const notices = settableNotices()
    setup.env.notices = notices.source
    renderIn(setup, <NotchView ticker={null} />)
    act(() => notices.show({ kind: 'app', title: 'Back to focus?', body: 'Firefox is not on your list.' }))
    expect(region('polite').textContent).toBe('Back to focus? Firefox is not on your list.')
  })
})
