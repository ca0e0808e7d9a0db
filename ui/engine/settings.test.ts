import { describe, expect, it } from 'vitest'
import { parseBlockedApps, readSetting, settingKeys, settings, type Setting } from './settings'

describe('settings registry', () => {
  it('has one entry per key, under its own name', () => {
    expect(Object.keys(settings).sort()).toEqual([...settingKeys].sort())
    for (const [name, entry] of Object.entries(settings)) expect(entry.key).toBe(name)
  })

  // key, stored text (null: no row), what a reader gets
  const reads: [keyof typeof settings, string | null, unknown][] = [
    ['dailyGoalMinutes', null, 120],
    ['dailyGoalMinutes', '90', 90],
    ['dailyGoalMinutes', '37.5', 37.5],
    ['dailyGoalMinutes', '0', 120],
    ['dailyGoalMinutes', '-5', 120],
    ['dailyGoalMinutes', 'abc', 120],
    ['dailyGoalMinutes', '', 120],
    ['dailyGoalMinutes', 'Infinity', 120],
    ['dailyGoalMinutes', '1e308', 120],
    ['dailyGoalMinutes', '1441', 120],
    ['dailyGoalMinutes', '1440', 1440],
    ['lastDurationMinutes', '45', 45],
    ['lastDurationMinutes', '0', 25],
    ['lastDurationMinutes', '{"minutes":45}', 25],
    ['ambientSound', 'rain', 'rain'],
    ['ambientSound', 'noise', 'noise'],
    ['ambientSound', 'Rain', 'none'],
    ['ambientSound', '', 'none'],
    ['soundVolume', null, 0.8],
    ['soundVolume', '0', 0],
    ['soundVolume', '1', 1],
    ['soundVolume', '0.37', 0.37],
    ['soundVolume', '1.01', 0.8],
    ['soundVolume', '-0.1', 0.8],
    ['soundVolume', '', 0.8],
    ['soundVolume', 'loud', 0.8],
    ['chimesEnabled', null, true],
    ['chimesEnabled', '1', true],
    ['chimesEnabled', '0', false],
    ['chimesEnabled', 'true', false],
    ['pushesEnabled', null, true],
    ['pushesEnabled', 'yes', false],
    ['hardBlock', null, false],
    ['hardBlock', '1', true],
    ['hardBlock', ' 1', false],
    ['blockedApps', null, ''],
    ['blockedApps', 'Slack, Mail', 'Slack, Mail'],
    ['notchWidth', null, null],
    ['notchWidth', '220', 220],
    ['notchWidth', '0', null],
    ['notchWidth', '-4', null],
    ['notchWidth', 'abc', null],
    ['notchWidth', '1e-300', null],
    ['notchWidth', '1e9', null],
    ['notchWidth', '119', null],
    ['notchWidth', '300', 300],
    ['notchHeight', '32', 32],
    ['notchHeight', '1e-300', null],
    ['notchHeight', '1e9', null],
    ['notchHeight', '65', null],
    ['notchHeight', '24', 24],
    ['seenFirstRunHint', null, false],
    ['seenFirstRunHint', '', false],
    ['seenFirstRunHint', '1', true],
    ['activeSession', '', null],
    ['activeSession', '{"status":"paused"}', '{"status":"paused"}'],
    ['lastWeeklyReview', '2026-W5', '2026-W5'],
    ['lastWeeklyReview', '', null],
    ['focusProfiles', null, []],
    ['focusProfiles', '[{"name":"Deep","minutes":90}]', [{ name: 'Deep', minutes: 90 }]],
    ['focusProfiles', '{"name":"Deep"}', []],
    ['focusProfiles', '[{"name":', []],
    ['focusProfiles', 'null', []],
  ]
  it.each(reads)('%s stored as %j reads as %j', (key, text, expected) => {
    const entry = settings[key] as Setting<unknown, unknown>
    expect(readSetting(entry, text)).toEqual(expected)
  })

  // key, value, stored text (null: the row is deleted)
  const writes: [keyof typeof settings, unknown, string | null][] = [
    ['dailyGoalMinutes', 180, '180'],
    ['soundVolume', 0.37, '0.37'],
    ['soundVolume', 0.1 + 0.2, '0.30000000000000004'],
    ['chimesEnabled', false, '0'],
    ['pushesEnabled', true, '1'],
    ['blockedApps', '  Slack, Mail ', 'Slack, Mail'],
    ['blockedApps', '   ', null],
    ['seenFirstRunHint', true, '1'],
    ['focusProfiles', [], null],
    [
      'focusProfiles',
      [{ name: 'Deep', task: 'Deep', minutes: 90, sound: 'rain' }],
      '[{"name":"Deep","task":"Deep","minutes":90,"sound":"rain"}]',
    ],
  ]
  it.each(writes)('%s written as %j is stored as %j and reads back', (key, value, text) => {
    const entry = settings[key] as Setting<unknown, unknown>
    expect(entry.write(value)).toBe(text)
    if (text !== null) expect(readSetting(entry, text)).toEqual(key === 'blockedApps' ? text : value)
  })

  it.each([
    [null, []],
    ['', []],
    [' Slack , ,MAIL,, slack ', ['slack', 'mail', 'slack']],
    ['Visual Studio Code', ['visual studio code']],
  ])('parseBlockedApps(%j) gives %j', (text, expected) => {
    expect(parseBlockedApps(text)).toEqual(expected)
  })
})
