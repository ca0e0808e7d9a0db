import { describe, expect, it } from 'vitest'
import { formatMinutes, formatTodayTotal } from './formatMinutes'
import { greetingFor } from './greetingFor'

describe('duration texts', () => {
  it.each([
    [1, '1 minutes'],
    [59, '59 minutes'],
    [60, '1h'],
    [90, '1h 30m'],
    [600, '10h'],
  ])('formatMinutes(%i) = %s', (m, text) => {
    expect(formatMinutes(m)).toBe(text)
  })

  it.each([
    [20_000, '0m'],
    [29_999, '0m'],
    [30_000, '1m'],
    [59 * 60_000 + 29_999, '59m'],
    [59 * 60_000 + 30_000, '1h 0m'],
    [7_200_000, '2h 0m'],
    [7_200_000 + 5 * 60_000, '2h 5m'],
  ])('formatTodayTotal(%i) = %s', (ms, text) => {
    expect(formatTodayTotal(ms)).toBe(text)
  })
})

describe('greetingFor', () => {
  it.each([
    [0, "Let's finish the day well."],
    [4, "Let's finish the day well."],
    [5, 'Good morning.'],
    [11, 'Good morning.'],
    [12, 'Welcome back.'],
    [17, 'Welcome back.'],
    [18, 'One last session?'],
    [21, 'One last session?'],
    [22, "Let's finish the day well."],
    [23, "Let's finish the day well."],
  ])('at %i h: %s', (hour, text) => {
    expect(greetingFor(hour)).toBe(text)
  })
})
