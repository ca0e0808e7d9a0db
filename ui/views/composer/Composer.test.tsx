import { act, cleanup, fireEvent, screen, within } from '@testing-library/react'
import { afterEach, describe, expect, it, vi } from 'vitest'
import { Composer } from './Composer'
import { renderCardIn } from './testing/renderComposer'
import { createTestComposerEnvironment } from './testing/testEnvironment'

afterEach(() => {
  cleanup()
  vi.restoreAllMocks()
})

const field = () => screen.getByPlaceholderText('What are you focusing on today?') as HTMLInputElement
const custom = () => screen.getByLabelText('Custom duration in minutes') as HTMLInputElement
const pressedChips = () =>
  within(screen.getByRole('radiogroup', { name: 'Duration' }))
    .queryAllByRole('radio', { checked: true })
    .map((b) => b.textContent)
const type = (input: HTMLInputElement, value: string) => fireEvent.change(input, { target: { value } })

function show({ lastDurationMinutes = 25, reducedMotion = true } = {}) {
  const setup = createTestComposerEnvironment()
  if (lastDurationMinutes !== 25) {
    setup.env.timer.start('Earlier', lastDurationMinutes)
    setup.env.timer.dismiss()
  }
  return renderCardIn(setup, <Composer reducedMotion={reducedMotion} />)
}

describe('Composer', () => {
  it('opens on 37 minutes last time with 37 in the custom field and no chip, and starts 37', () => {
    const s = show({ lastDurationMinutes: 37 })
    expect([custom().value, pressedChips()]).toEqual(['37', []])
    type(field(), 'Write report')
    fireEvent.keyDown(field(), { key: 'Enter' })
    expect(s.env.timer.getState()).toMatchObject({
      status: 'running',
      task: 'Write report',
      durationMinutes: 37,
    })
  })

  it.each([
    ['9a9x9', '999', 45],
    ['0', '0', 45],
    ['120', '120', 120],
  ])('typing %s in the custom field shows %s and starts %i (45 picked before)', (typed, shown, minutes) => {
    const s = show()
    fireEvent.click(screen.getByRole('radio', { name: '45 minutes' }))
    type(custom(), typed)
    expect(custom().value).toBe(shown)
    expect(pressedChips()).toEqual([])
    type(field(), 'Plan')
    fireEvent.click(screen.getByRole('button', { name: 'Start Focus' }))
    expect(s.env.timer.getState().durationMinutes).toBe(minutes)
  })

  it('emptying the custom field after 7 keeps 7 with no chip', () => {
    const s = show()
    type(custom(), '7')
    type(custom(), '')
    expect(pressedChips()).toEqual([])
    type(field(), 'Plan')
    fireEvent.keyDown(field(), { key: 'Enter' })
    expect(s.env.timer.getState().durationMinutes).toBe(7)
  })

  it('Enter with only spaces does nothing; "Start Focus" is disabled until there is text', () => {
    const s = show()
    type(field(), '   ')
    fireEvent.keyDown(field(), { key: 'Enter' })
    expect(s.env.timer.getState().status).toBe('idle')
    expect((screen.getByRole('button', { name: 'Start Focus' }) as HTMLButtonElement).disabled).toBe(true)
  })

  it('Ctrl+Enter adds the trimmed title with the selected duration and empties the field', async () => {
    const s = show()
    fireEvent.click(screen.getByRole('radio', { name: '60 minutes' }))
    type(field(), '  Write report ')
    await act(async () => {
      fireEvent.keyDown(field(), { key: 'Enter', ctrlKey: true })
    })
    expect(s.env.tasks.getState().tasks.map((t) => [t.title, t.estimatedMinutes])).toEqual([
      ['Write report', 60],
    ])
    expect([field().value, s.env.timer.getState().status]).toEqual(['', 'idle'])
  })

  it.each([
    ['Linux x86_64', "Add to today's tasks (Ctrl+Enter)"],
    ['Win32', "Add to today's tasks (Ctrl+Enter)"],
    ['MacIntel', "Add to today's tasks (⌘↩)"],
  ])('on %s the tooltip of the add button reads %s', (platform, tooltip) => {
    vi.spyOn(navigator, 'platform', 'get').mockReturnValue(platform)
    show()
    type(field(), 'Plan')
    expect(screen.getByRole('button', { name: "Add to today's tasks" }).title).toBe(tooltip)
  })

  it('picking a task takes its title and estimate', async () => {
    const s = show()
    await act(() => s.env.tasks.add('Read paper', 37))
    fireEvent.click(screen.getByText('Read paper'))
    expect([field().value, custom().value]).toEqual(['Read paper', '37'])
    await act(() => s.env.tasks.add('Email', 90))
    fireEvent.click(screen.getByText('Email'))
    expect([field().value, custom().value, pressedChips()]).toEqual(['Email', '', ['90']])
  })

  it('saves, applies and deletes profiles', () => {
    const s = show()
    fireEvent.click(screen.getByRole('radio', { name: 'Rain' }))
    fireEvent.click(screen.getByRole('radio', { name: '90 minutes' }))
    type(field(), ' Deep work ')
    fireEvent.click(screen.getByRole('button', { name: 'Save as a quick-launch profile' }))
    expect(JSON.parse(s.values.get('focusProfiles')!)).toEqual([
      { name: 'Deep work', task: 'Deep work', minutes: 90, sound: 'rain' },
    ])
    type(field(), '')
    fireEvent.click(screen.getByRole('radio', { name: 'Silent' }))
    fireEvent.click(screen.getByRole('radio', { name: '25 minutes' }))
    fireEvent.click(screen.getByRole('button', { name: 'Deep work' }))
    expect([field().value, pressedChips(), s.env.sound.getState().ambient]).toEqual([
      'Deep work',
      ['90'],
      'rain',
    ])
    fireEvent.click(screen.getByRole('button', { name: 'Delete profile' }))
    expect(s.values.has('focusProfiles')).toBe(false)
  })

  it.each([
    [false, 1],
    [true, 0],
  ])(
    'hovering the enabled "Start Focus" with reduced motion %s asks for %i smile',
    (reducedMotion, smiles) => {
      const s = show({ reducedMotion })
      let asked = 0
      s.env.gestures.trigger = () => void asked++
      type(field(), 'Plan')
      fireEvent.pointerEnter(screen.getByRole('button', { name: 'Start Focus' }))
      expect(asked).toBe(smiles)
    },
  )
})
