import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { SettingsWindow } from './SettingsWindow'
import { fakeSettings, type FakeSettingsOptions } from './testing/testSettings'

beforeEach(() => vi.useFakeTimers())
afterEach(() => {
  cleanup()
  vi.useRealTimers()
})

async function show(options: FakeSettingsOptions = {}) {
  const fake = fakeSettings(options)
  const view = render(<SettingsWindow controller={fake.controller} />)
  await act(() => vi.advanceTimersByTimeAsync(0))
  return { ...fake, view }
}

const section = (name: string) => screen.getByRole('region', { name })
const pressed = (group: string) =>
  within(screen.getByRole('radiogroup', { name: group }))
    .queryAllByRole('radio', { checked: true })
    .map((b) => b.textContent)

describe('SettingsWindow', () => {
  it('lays out every section and control in order', async () => {
    const { view } = await show()
    expect(screen.getByRole('heading', { level: 1 }).textContent).toBe('Settings')
    const sections = [...view.container.querySelectorAll('section')].map((s) => s.getAttribute('aria-label'))
    expect(sections).toEqual(['Focus', 'Sound', 'Notch', 'Focus guard', 'General'])
    expect(
      within(section('Focus'))
        .getAllByRole('radio')
        .map((b) => b.textContent),
    ).toEqual(['1h', '2h', '3h', '4h'])
    expect(
      within(screen.getByRole('radiogroup', { name: 'Ambient' }))
        .getAllByRole('radio')
        .map((b) => b.textContent),
    ).toEqual(['Silent', 'Rain', 'Ocean', 'Wind', 'Fire', 'Noise'])
    const switches = screen.getAllByRole('switch').map((s) => s.getAttribute('aria-label'))
    expect(switches).toEqual(['Start & finish chimes', 'Hard block', 'Launch at login', 'Companion pop-ups'])
    expect(within(section('General')).getByRole('button', { name: 'Export…' })).toBeTruthy()
  })

  it('every control is a native control the keyboard reaches', async () => {
    const { view } = await show({ stored: { notchWidth: '200' } })
    const controls = view.container.querySelectorAll('button, input')
    expect(controls.length).toBeGreaterThan(20)
    // Tab reaches each control, and in a radio group the chosen item (arrow keys move within the group).
    for (const control of controls) {
      if (control.getAttribute('role') === 'radio') continue
      expect((control as HTMLElement).tabIndex, control.outerHTML).toBeGreaterThanOrEqual(0)
    }
    for (const group of screen.getAllByRole('radiogroup')) {
      const reached = within(group)
        .getAllByRole('radio')
        .filter((radio) => radio.tabIndex === 0)
      expect(reached.length, group.getAttribute('aria-label') ?? '').toBe(1)
    }
    expect(view.container.querySelectorAll('[onclick], div[role="button"]').length).toBe(0)
  })

  it('a stored goal of 90 shows no pill; pressing 1h writes 60 and selects it', async () => {
    const { writes } = await show({ stored: { dailyGoalMinutes: '90' } })
    expect(pressed('Daily goal')).toEqual([])
    fireEvent.click(screen.getByRole('radio', { name: '1h' }))
    expect(pressed('Daily goal')).toEqual(['1h'])
    expect(writes).toEqual([['dailyGoalMinutes', '60']])
  })

  it('shows 80 % with no volume stored, and the slider moves the percentage at once', async () => {
    const { writes, view } = await show()
    const slider = screen.getByRole('slider', { name: 'Sound volume' }) as HTMLInputElement
    expect(slider.value).toBe('80')
    expect(view.container.textContent).toContain('80%')
    fireEvent.change(slider, { target: { value: '37' } })
    expect(view.container.textContent).toContain('37%')
    expect(writes).toEqual([])
    await act(() => vi.advanceTimersByTimeAsync(120))
    expect(writes).toEqual([['soundVolume', '0.37']])
  })

  it('a switch carries its checked state and a press flips and writes it', async () => {
    const { writes, host } = await show({ stored: { chimesEnabled: '0' }, loginItem: true })
    const chimes = screen.getByRole('switch', { name: 'Start & finish chimes' })
    expect(chimes.getAttribute('aria-checked')).toBe('false')
    fireEvent.click(chimes)
    expect(chimes.getAttribute('aria-checked')).toBe('true')
    const login = screen.getByRole('switch', { name: 'Launch at login' })
    expect(login.getAttribute('aria-checked')).toBe('true')
    fireEvent.click(login)
    expect(login.getAttribute('aria-checked')).toBe('false')
    expect(writes).toEqual([['chimesEnabled', '1']])
    expect(host).toEqual(['setLoginItem false'])
  })

  it('launch at login that cannot be written: the switch shows the truth and a short error', async () => {
    await show({ failing: ['setLogin'] })
    const login = screen.getByRole('switch', { name: 'Launch at login' })
    fireEvent.click(login)
    expect(login.getAttribute('aria-checked')).toBe('true')
    await act(() => vi.advanceTimersByTimeAsync(0))
    expect(login.getAttribute('aria-checked')).toBe('false')
    expect(within(section('General')).getByRole('alert').textContent).toBe(
      'Couldn’t turn on launch at login.',
    )
  })

  it('switching hard block changes the note under it at once', async () => {
    const { view } = await show()
    const guard = within(section('Focus guard'))
    expect(view.container.textContent).toContain(
      'Turn on to force these apps closed instead of just nudging.',
    )
    fireEvent.click(guard.getByRole('switch', { name: 'Hard block' }))
    expect(view.container.textContent).toContain(
      'These apps are hidden the moment they open — you have to end the session to use them.',
    )
    expect(view.container.textContent).not.toContain('Turn on to force')
  })

  it.each([
    ['all', null],
    [
      'x11-only',
      'This desktop tells Ombrel only about X11 applications; the guard can’t see native Wayland ones.',
    ],
    ['none', 'This desktop doesn’t tell Ombrel which application is in front, so the guard can’t act.'],
    ['something new', null],
  ])('a desktop that tells the guard %s shows %j in its section', async (visibility, line) => {
    await show({ visibility })
    const guard = within(section('Focus guard'))
    expect(guard.queryByRole('note')?.textContent ?? null).toBe(line)
  })

  it('an unanswered visibility question warns of nothing', async () => {
    await show({ failing: ['visibility'] })
    expect(within(section('Focus guard')).queryByRole('note')).toBeNull()
  })

  it('the empty apps field suggests applications a Linux desktop runs', async () => {
    await show()
    const field = screen.getByRole('textbox', { name: 'Distracting apps' }) as HTMLInputElement
    expect(field.value).toBe('')
    expect(field.placeholder).toBe('Firefox, Thunderbird, Discord…')
  })

  it('the apps field shows what is typed at once and writes it after the pause', async () => {
    const { writes } = await show({ stored: { blockedApps: 'Mail' } })
    const field = screen.getByRole('textbox', { name: 'Distracting apps' }) as HTMLInputElement
    expect(field.value).toBe('Mail')
    fireEvent.change(field, { target: { value: ' Mail, Slack ' } })
    expect(field.value).toBe(' Mail, Slack ')
    await act(() => vi.advanceTimersByTimeAsync(300))
    expect(writes).toEqual([['blockedApps', 'Mail, Slack']])
  })

  it('from a measured 185, minus writes 181 and shows the reset, which deletes both keys and goes away', async () => {
    const { writes, view } = await show({ geometry: { menuBarHeight: 32, notchWidth: 185 } })
    const notch = within(section('Notch'))
    expect(notch.queryByRole('button', { name: 'Reset to auto-detected' })).toBeNull()
    fireEvent.click(notch.getByRole('button', { name: 'Decrease width' }))
    expect(view.container.textContent).toContain('181px')
    // The new value is read out from its live region, with what it measures.
    const said = [...view.container.querySelectorAll('[data-stepper-value]')]
    expect(said.map((v) => [v.getAttribute('aria-live'), v.textContent])).toEqual([
      ['polite', 'Width 181px'],
      ['polite', 'Height 32px'],
    ])
    fireEvent.click(notch.getByRole('button', { name: 'Reset to auto-detected' }))
    expect(view.container.textContent).toContain('185px')
    expect(notch.queryByRole('button', { name: 'Reset to auto-detected' })).toBeNull()
    expect(writes).toEqual([
      ['notchWidth', '181'],
      ['notchWidth', null],
      ['notchHeight', null],
    ])
  })

  // stored overrides, the stepper buttons that are disabled
  const bounds: [Record<string, string>, string[]][] = [
    [{ notchWidth: '300', notchHeight: '64' }, ['Increase width', 'Increase height']],
    [{ notchWidth: '120', notchHeight: '24' }, ['Decrease width', 'Decrease height']],
    [{ notchWidth: '124', notchHeight: '63' }, []],
  ]
  it.each(bounds)('with %j the disabled stepper buttons are %j', async (stored, disabled) => {
    await show({ stored })
    const steppers = within(section('Notch'))
      .getAllByRole('button')
      .filter((b) => /^(Increase|Decrease)/.test(b.getAttribute('aria-label') ?? ''))
    expect(
      steppers.filter((b) => (b as HTMLButtonElement).disabled).map((b) => b.getAttribute('aria-label')),
    ).toEqual(disabled)
  })

  it('keeps keyboard focus in the stepper when a press reaches a bound', async () => {
    await show({ stored: { notchWidth: '296' } })
    const plus = screen.getByRole('button', { name: 'Increase width' })
    plus.focus()
    fireEvent.click(plus)
    expect((plus as HTMLButtonElement).disabled).toBe(true)
    expect(document.activeElement?.getAttribute('aria-label')).toBe('Decrease width')
  })

  it('shows "Saved to Downloads" for 2.5 s after the host confirms the export', async () => {
    await show()
    fireEvent.click(screen.getByRole('button', { name: 'Export…' }))
    await act(() => vi.advanceTimersByTimeAsync(0))
    expect(screen.getByRole('button', { name: 'Saved to Downloads' })).toBeTruthy()
    await act(() => vi.advanceTimersByTimeAsync(2499))
    expect(screen.queryByRole('button', { name: 'Saved to Downloads' })).not.toBeNull()
    await act(() => vi.advanceTimersByTimeAsync(1))
    expect(screen.getByRole('button', { name: 'Export…' })).toBeTruthy()
  })
})
