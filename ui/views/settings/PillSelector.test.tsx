import { cleanup, fireEvent, render, screen } from '@testing-library/react'
import { useState } from 'react'
import { afterEach, describe, expect, it } from 'vitest'
import { PillSelector } from './PillSelector'

afterEach(cleanup)

const options = [
  { value: 1, label: '1h' },
  { value: 2, label: '2h' },
  { value: 3, label: '3h' },
]

function Goal({ start }: { start: number }) {
  const [value, setValue] = useState(start)
  return <PillSelector label="Daily goal" options={options} value={value} onChange={setValue} />
}

const chosen = () => screen.getAllByRole('radio', { checked: true }).map((r) => r.textContent)

describe('PillSelector, a radio group', () => {
  it.each([
    ['ArrowRight', 1, '2h'],
    ['ArrowDown', 3, '1h'],
    ['ArrowLeft', 1, '3h'],
    ['ArrowUp', 2, '1h'],
    ['Home', 3, '1h'],
    ['End', 1, '3h'],
  ])('%s from %s chooses %s and moves the focus with it', (key, start, label) => {
    render(<Goal start={start} />)
    screen.getByRole('radiogroup', { name: 'Daily goal' })
    const from = screen.getByRole('radio', { checked: true })
    from.focus()
    const notPrevented = fireEvent.keyDown(from, { key })
    expect([chosen(), document.activeElement?.textContent, notPrevented]).toEqual([[label], label, false])
    // Tab comes back to the chosen item only.
    expect(screen.getAllByRole('radio').map((r) => r.tabIndex)).toEqual(
      options.map((o) => (o.label === label ? 0 : -1)),
    )
  })

  it('leaves other keys to the page', () => {
    render(<Goal start={1} />)
    expect(fireEvent.keyDown(screen.getByRole('radio', { checked: true }), { key: 'a' })).toBe(true)
    expect(chosen()).toEqual(['1h'])
  })
})
