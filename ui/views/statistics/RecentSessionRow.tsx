import type { RecentSession } from '../../engine/database/db'
import { secondaryAt } from '../kit/tokens'
import { formatRelativeDay, formatShortDuration } from './format'

/** One finished session: its task, its focused time and the day it ended. */
export function RecentSessionRow({
  session,
  now,
  locale,
}: {
  session: RecentSession
  now: number
  locale?: string | undefined
}) {
  return (
    <li
      className="recent-session-row"
      style={{
        display: 'flex',
        alignItems: 'center',
        gap: 12,
        borderRadius: 8,
        padding: 8,
        fontSize: 12,
        lineHeight: '16px',
      }}
    >
      <span
        style={{
          flex: '1 1 0',
          minWidth: 0,
          overflow: 'hidden',
          textOverflow: 'ellipsis',
          whiteSpace: 'nowrap',
        }}
      >
        {session.task}
      </span>
      <span style={{ flex: 'none', fontVariantNumeric: 'tabular-nums', color: 'var(--color-secondary)' }}>
        {formatShortDuration(session.focused_ms)}
      </span>
      <span style={{ flex: 'none', width: 64, textAlign: 'right', fontSize: 11, color: secondaryAt(50) }}>
        {formatRelativeDay(session.ended_at, now, locale)}
      </span>
    </li>
  )
}
