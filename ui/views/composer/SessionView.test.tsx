import { act, cleanup, screen } from '@testing-library/react'
import { afterEach, describe, expect, it } from 'vitest'
import { SessionView } from './SessionView'
import { renderCardIn } from './testing/renderComposer'
import { createTestComposerEnvironment } from './testing/testEnvironment'

afterEach(cleanup)

describe('SessionView', () => {
  it.each([
    [25 * 60_000, '0', '0% done, 25:00 left'],
    [20 * 60_000, '20', '20% done, 20:00 left'],
    [90_500, '94', '94% done, 1:31 left'],
  ])('its progress bar, %s ms left, is named and says its value', (remaining, now, text) => {
    const setup = createTestComposerEnvironment()
    act(() => setup.env.timer.start('Write', 25))
    const ticker = { subscribe: () => () => {}, remainingMs: () => remaining }
    renderCardIn(setup, <SessionView reducedMotion ticker={ticker} />)
    const bar = screen.getByRole('progressbar', { name: 'Session progress' })
    expect([bar.getAttribute('aria-valuenow'), bar.getAttribute('aria-valuetext')]).toEqual([now, text])
  })
})
