import { describe, expect, it } from 'vitest'
import { choiceFor, selectedItem, typeCustom } from './durations'

describe('duration choice', () => {
  it.each([
    [45, { minutes: 45, custom: '' }, 45],
    [37, { minutes: 37, custom: '37' }, 'custom'],
  ])('opening on %i minutes', (minutes, choice, selected) => {
    expect(choiceFor(minutes)).toEqual(choice)
    expect(selectedItem(choiceFor(minutes))).toBe(selected)
  })

  it.each([
    ['9a9x9', '999', 45],
    ['0', '0', 45],
    ['7', '7', 7],
    ['600', '600', 600],
    ['601', '601', 45],
    ['12345', '123', 123],
    [' 1 5', '15', 15],
    ['abc', '', 45],
  ])('typing %j shows %j and selects %i (previously 45)', (typed, shown, minutes) => {
    const next = typeCustom(choiceFor(45), typed)
    expect(next).toEqual({ custom: shown, minutes })
  })

  it('emptying the field after 7 keeps 7 with nothing highlighted', () => {
    const next = typeCustom(typeCustom(choiceFor(25), '7'), '')
    expect([next.minutes, selectedItem(next)]).toEqual([7, null])
  })

  it('invalid custom text still shows the field as selected', () => {
    expect(selectedItem(typeCustom(choiceFor(45), '0'))).toBe('custom')
  })
})
