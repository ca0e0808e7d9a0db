import { describe, expect, it } from 'vitest'
import type { TimerStatus } from '../../engine/timer/timerStore'
import type { SurfaceState } from '../../engine/notch/surfaceStore'
import { currentMood, isNight } from './mood'

describe('currentMood', () => {
  // Each row would match every later rule too, so a rule out of order shows up.
  it.each<[TimerStatus, SurfaceState, boolean, boolean, string]>([
    ['completed', 'expanded', true, true, 'happy'],
    ['break', 'hover', true, true, 'sleepy'],
    ['paused', 'expanded', true, true, 'relaxed'],
    ['running', 'expanded', true, true, 'focused'],
    ['idle', 'expanded', true, true, 'thinking'],
    ['idle', 'hover', true, true, 'attentive'],
    ['idle', 'expanded', false, true, 'attentive'],
    ['idle', 'idle', true, true, 'sleepy'],
    ['idle', 'idle', true, false, 'neutral'],
    ['break', 'idle', false, false, 'sleepy'],
  ])('status %s, surface %s, typing %s, night %s → %s', (status, state, typing, night, mood) => {
    expect(currentMood({ status, state, typing, night })).toBe(mood)
  })
})

describe('isNight', () => {
  it.each([
    [21, 59, false],
    [22, 0, true],
    [23, 59, true],
    [0, 0, true],
    [4, 59, true],
    [5, 0, false],
    [12, 0, false],
  ])('%i:%i local → %s', (hours, minutes, night) => {
    expect(isNight(new Date(2024, 2, 9, hours, minutes, 30).getTime())).toBe(night)
  })
})
