// What the statistics window shows, asked once per page: the window keeps the figures as they were
// when it opened (closing and opening it again loads a new page). The view may mount more than
// once (strict mode does), so the once-only guard lives here rather than in the view.

import type { RecentSession } from '../../engine/database/db'
import type { FocusStats } from '../../engine/database/getStats'

export const RECENT_LIMIT = 30

export interface StatisticsSource {
  getStats(): Promise<FocusStats>
  getRecentSessions(limit: number): Promise<RecentSession[]>
}

export interface StatisticsSnapshot {
  /** null until the answer arrives, and for good if the question fails. */
  stats: FocusStats | null
  /** Most recently ended first; empty until the answer arrives, and for good if the question fails. */
  recent: readonly RecentSession[]
}

export interface StatisticsLoader {
  getState(): StatisticsSnapshot
  subscribe(listener: () => void): () => void
  /** Asks both questions the first time; later calls do nothing. */
  start(): void
}

export function createStatisticsLoader(source: StatisticsSource): StatisticsLoader {
  let state: StatisticsSnapshot = { stats: null, recent: [] }
  let started = false
  const listeners = new Set<() => void>()
  const update = (patch: Partial<StatisticsSnapshot>) => {
    state = { ...state, ...patch }
    for (const listener of [...listeners]) listener()
  }
  return {
    getState: () => state,
    subscribe(listener) {
      listeners.add(listener)
      return () => listeners.delete(listener)
    },
    start() {
      if (started) return
      started = true
      // A failed answer leaves its placeholders; nothing is reported.
      source.getStats().then(
        (stats) => update({ stats }),
        () => {},
      )
      source.getRecentSessions(RECENT_LIMIT).then(
        (recent) => update({ recent }),
        () => {},
      )
    },
  }
}
