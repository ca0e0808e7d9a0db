import { secondaryAt } from '../kit/tokens'
import { weekChangePercent } from './figures'
import { formatShortDuration } from './format'

/** This week's change against last week; only drawn when last week had focused time. */
export function WeekComparison({ weekMs, lastWeekMs }: { weekMs: number; lastWeekMs: number }) {
  const change = weekChangePercent(weekMs, lastWeekMs)
  const up = change >= 0
  return (
    <div style={{ marginTop: 16, display: 'flex', gap: 6, fontSize: 11, color: secondaryAt(60) }}>
      <span
        data-trend={up ? 'up' : 'down'}
        style={{
          color: up ? 'var(--color-success)' : 'var(--color-secondary)',
          fontWeight: 600,
          fontVariantNumeric: 'tabular-nums',
        }}
      >
        {up ? `↑ ${change}%` : `↓ ${-change}%`}
      </span>
      <span>vs last week ({formatShortDuration(lastWeekMs)})</span>
    </div>
  )
}
