import { memo, useSyncExternalStore } from 'react'
import { Companion } from '../companion/Companion'
import { noRemaining, type RemainingSource } from './environment'
import { formatCountdown } from './formatCountdown'
import { TimerText } from './TimerText'
import { secondaryAt } from './tokens'

/** The countdown of the right wing: re-renders only when its text changes. */
const WingCountdown = memo(function WingCountdown({
  ticker,
  paused,
}: {
  ticker: RemainingSource | null
  paused: boolean
}) {
  const source = ticker ?? noRemaining
  const text = useSyncExternalStore(source.subscribe, () => formatCountdown(source.remainingMs()))
  return (
    <TimerText
      text={text}
      size={13}
      style={paused ? { color: secondaryAt(100), opacity: 0.6 } : { color: 'var(--color-primary)' }}
    />
  )
})

export interface CollapsedContentProps {
  session: boolean
  paused: boolean
  notchWidth: number
  menuBarHeight: number
  ticker: RemainingSource | null
}

/** Two wings either side of the spacer that sits under the physical notch. */
export const CollapsedContent = memo(function CollapsedContent({
  session,
  paused,
  notchWidth,
  menuBarHeight,
  ticker,
}: CollapsedContentProps) {
  const wing = {
    flex: '1 1 0',
    minWidth: 0,
    display: 'flex',
    alignItems: 'center',
    justifyContent: 'center',
  } as const
  return (
    <div data-collapsed style={{ display: 'flex', width: '100%', height: menuBarHeight }}>
      <div style={wing}>
        <div style={{ transform: `translate(${session ? -6 : 0}px, -2px)` }}>
          <Companion size={20} />
        </div>
      </div>
      <div style={{ width: notchWidth, flex: 'none' }} />
      <div style={wing}>{session && <WingCountdown ticker={ticker} paused={paused} />}</div>
    </div>
  )
})
