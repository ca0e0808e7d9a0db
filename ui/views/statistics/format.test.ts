// Day arithmetic runs in a real time zone with daylight saving time.
const previousTz = process.env.TZ
process.env.TZ = 'Europe/Berlin'

import { afterAll, describe, expect, it } from 'vitest'
import { formatRelativeDay, formatShortDuration } from './format'

afterAll(() => {
  if (previousTz === undefined) delete process.env.TZ
  else process.env.TZ = previousTz
})

const local = (month: number, day: number, h = 12, m = 0, s = 0, ms = 0) =>
  new Date(2026, month - 1, day, h, m, s, ms).getTime()

describe('formatShortDuration', () => {
  it.each([
    [0, '0m'],
    [20_000, '0m'],
    [29_999, '0m'],
    [30_000, '1m'],
    [59 * 60_000, '59m'],
    [59 * 60_000 + 30_000, '1h'],
    [3_600_000, '1h'],
    [5_400_000, '1h 30m'],
    [7_200_000, '2h'],
    [7_230_000, '2h 1m'],
    [25 * 3_600_000 + 5 * 60_000, '25h 5m'],
  ])('%i ms → %s', (ms, text) => {
    expect(formatShortDuration(ms)).toBe(text)
  })
})

describe('formatRelativeDay', () => {
  it('runs in a zone that moves its clocks on 29 March and 25 October 2026', () => {
    expect(
      [local(3, 28), local(3, 30), local(10, 24), local(10, 26)].map((t) => new Date(t).getTimezoneOffset()),
    ).toEqual([-60, -120, -120, -60])
  })

  it.each([
    ['earlier the same day', local(8, 19, 9), local(8, 19, 14, 30), 'Today'],
    ['at midnight exactly', local(8, 19, 0), local(8, 19, 23, 59), 'Today'],
    ['yesterday 23:59 seen at 00:01', local(8, 18, 23, 59), local(8, 19, 0, 1), 'Yesterday'],
    ['two days back', local(8, 17, 20), local(8, 19, 8), '2d ago'],
    ['six days back', local(8, 13, 0), local(8, 19, 23, 59), '6d ago'],
    ['seven days back', local(8, 12, 12), local(8, 19, 12), 'Aug 12'],
    ['eight days back', local(3, 5, 9), local(3, 13, 10), 'Mar 5'],
    ['last year', new Date(2025, 11, 31, 22).getTime(), local(1, 20), 'Dec 31'],
    ['the 23-hour day, seen the day after', local(3, 29, 12), local(3, 30, 10), 'Yesterday'],
    ['across the 23-hour day', local(3, 28, 12), local(3, 30, 0, 30), '2d ago'],
    ['within the 23-hour day', local(3, 29, 0, 30), local(3, 29, 23, 30), 'Today'],
    [
      'the 25-hour day, seen just after the next midnight',
      local(10, 25, 23, 59),
      local(10, 26, 0, 1),
      'Yesterday',
    ],
    ['across the 25-hour day', local(10, 24, 1), local(10, 26, 23), '2d ago'],
    ['tomorrow (clock set back)', local(8, 20, 9), local(8, 19, 14), '-1d ago'],
    ['three days ahead', local(8, 22, 9), local(8, 19, 14), '-3d ago'],
  ])('%s → %s', (_name, endedAt, now, text) => {
    expect(formatRelativeDay(endedAt, now, 'en-US')).toBe(text)
  })

  it("writes the short date in the given locale's order and month names", () => {
    const endedAt = local(3, 5, 9)
    const now = local(3, 13)
    expect(formatRelativeDay(endedAt, now, 'en-GB')).toBe('5 Mar')
    expect(formatRelativeDay(endedAt, now, 'de-DE')).toBe('5. März')
  })
})
