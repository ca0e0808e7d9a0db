import { useEffect } from 'react'
import { MINUTE_MS } from '../../engine/time'
import { Companion } from '../companion/Companion'
import { CompanionEnvironmentContext } from '../companion/environment'
import { PixelDigits } from '../kit/PixelDigits'
import { secondaryAt } from '../kit/tokens'
import { useSelect } from '../kit/useSelect'
import { GroupHeading, WindowHeader } from '../secondary/WindowChrome'
import type { StatisticsEnvironment } from './environment'
import { DEFAULT_GOAL_MINUTES, litSegments } from './figures'
import { formatShortDuration } from './format'
import { GoalSegments } from './GoalSegments'
import { RecentSessionRow } from './RecentSessionRow'
import './statistics.css'
import { StatTile } from './StatTile'
import { WeekComparison } from './WeekComparison'

const plural = (n: number, one: string) => `${n} ${one}${n === 1 ? '' : 's'}`

/** The statistics window: today against the goal, the tiles, the week's change and the recent sessions. */
export function StatisticsWindow({ env }: { env: StatisticsEnvironment }) {
  const stats = useSelect(env.loader, (s) => s.stats)
  const recent = useSelect(env.loader, (s) => s.recent)
  useEffect(() => env.loader.start(), [env])

  const goalMinutes = stats?.dailyGoalMinutes ?? DEFAULT_GOAL_MINUTES
  const todayMs = stats?.todayMs ?? 0
  const now = env.now()
  const todayText = formatShortDuration(todayMs)
  const goalText = formatShortDuration(goalMinutes * MINUTE_MS)
  const sessions = stats?.sessionsToday ?? 0
  const weekText = formatShortDuration(stats?.weekMs ?? 0)
  const streak = stats?.currentStreak ?? 0
  const best = stats?.longestStreak ?? 0

  return (
    <CompanionEnvironmentContext.Provider value={env.companion}>
      <div
        data-window="statistics"
        style={{
          height: '100vh',
          display: 'flex',
          flexDirection: 'column',
          overflow: 'hidden',
          background: 'var(--color-background)',
          color: 'var(--color-primary)',
        }}
      >
        <WindowHeader title="Statistics" />
        <div
          style={{
            flex: '1 1 0',
            minHeight: 0,
            display: 'flex',
            flexDirection: 'column',
            padding: '16px 32px 24px',
          }}
        >
          <div style={{ display: 'flex', alignItems: 'center', gap: 20 }}>
            <Companion size={44} />
            <div style={{ flex: '1 1 0', minWidth: 0, display: 'flex', flexDirection: 'column', gap: 10 }}>
              <div
                data-today
                style={{ display: 'flex', alignItems: 'flex-end', justifyContent: 'space-between' }}
              >
                <p className="visually-hidden">{`${todayText} of ${goalText} today`}</p>
                <PixelDigits value={todayText} unit={6} role="img" hidden />
                <span data-goal aria-hidden="true" style={{ fontSize: 11, color: secondaryAt(70) }}>
                  of {goalText} today
                </span>
              </div>
              <GoalSegments
                lit={stats ? litSegments(stats.todayMs, goalMinutes) : 0}
                spoken={`${todayText} of ${goalText}`}
              />
            </div>
          </div>
          <div style={{ marginTop: 32, display: 'grid', gridTemplateColumns: 'repeat(4, minmax(0, 1fr))' }}>
            <StatTile
              label="Sessions"
              value={String(sessions)}
              spoken={`${plural(sessions, 'session')} today`}
            />
            <StatTile label="This week" value={weekText} spoken={`${weekText} this week`} />
            <StatTile label="Streak" value={`${streak}d`} spoken={`Streak: ${plural(streak, 'day')}`} />
            <StatTile label="Best streak" value={`${best}d`} spoken={`Best streak: ${plural(best, 'day')}`} />
          </div>
          {stats && stats.lastWeekMs > 0 && (
            <WeekComparison weekMs={stats.weekMs} lastWeekMs={stats.lastWeekMs} />
          )}
          {recent.length > 0 && (
            <section
              style={{
                marginTop: 28,
                flex: '1 1 0',
                minHeight: 0,
                display: 'flex',
                flexDirection: 'column',
                gap: 8,
              }}
            >
              <GroupHeading>Recent</GroupHeading>
              {/* Focusable so the keyboard can scroll it. */}
              <ul
                className="no-scrollbar focus-ring"
                tabIndex={0}
                aria-label="Recent sessions"
                style={{
                  flex: '1 1 0',
                  minHeight: 0,
                  overflowY: 'auto',
                  margin: '0 -8px',
                  padding: 0,
                  listStyle: 'none',
                  borderRadius: 8,
                }}
              >
                {recent.map((session, i) => (
                  <RecentSessionRow
                    key={`${session.started_at}-${i}`}
                    session={session}
                    now={now}
                    locale={env.locale}
                  />
                ))}
              </ul>
            </section>
          )}
        </div>
      </div>
    </CompanionEnvironmentContext.Provider>
  )
}
