// The figures the statistics window derives from `FocusStats`: lit goal segments and the change
// against last week.

import { MINUTE_MS } from '../../engine/time'

export const GOAL_SEGMENTS = 24
/** The goal the window assumes until the statistics arrive. */
export const DEFAULT_GOAL_MINUTES = 120

/** How many of the 24 segments today's time lights: the goal's fraction, capped at 1, rounded halves up. */
export function litSegments(todayMs: number, goalMinutes: number): number {
  // One division (rather than a fraction times 24) keeps exact halves exact.
  const lit = Math.round((Math.max(0, todayMs) * GOAL_SEGMENTS) / (goalMinutes * MINUTE_MS))
  return Math.min(GOAL_SEGMENTS, lit)
}

/** This week against last week in whole percent, halves toward +∞; only meaningful when lastWeekMs > 0. */
export function weekChangePercent(weekMs: number, lastWeekMs: number): number {
  // + 0 turns the -0 of a change just under zero (-0.5 rounds to -0) into 0.
  return Math.round(((weekMs - lastWeekMs) * 100) / lastWeekMs) + 0
}
