// What the statistics view reads outside itself; the window's composition root builds it, tests
// build their own.

import type { CompanionEnvironment } from '../companion/environment'
import type { StatisticsLoader } from './statisticsLoader'

export interface StatisticsEnvironment {
  loader: StatisticsLoader
  companion: CompanionEnvironment
  /** The wall clock, for the recent sessions' days. */
  now: () => number
  /** The user's locale for short dates; the page's own when not given. */
  locale?: string
}
