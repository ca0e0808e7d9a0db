import { memo, useLayoutEffect, useRef, useSyncExternalStore, type RefObject } from 'react'
import { Companion } from '../companion/Companion'
import { noRemaining, type RemainingSource } from '../composer/environment'
import { useNotchEnvironment } from './environment'
import { formatCountdown } from '../kit/formatCountdown'
import { TimerText } from './TimerText'
import { secondaryAt } from '../kit/tokens'
import type { WingBox } from '../../engine/host/notchClient'
import type { WingLayout } from './restingWings'

const COUNTDOWN_SIZE = 13

const boxOf = (element: Element): WingBox => {
  const r = element.getBoundingClientRect()
  return { x: r.left, y: r.top, width: r.width, height: r.height }
}

const centerOf = (element: Element): number => {
  const r = element.getBoundingClientRect()
  return r.left + r.width / 2
}

/**
 * The countdown of the right wing: re-renders only when its text changes. While the host plays the
 * wings the ticker stays quiet, and this keeps the text it had.
 */
const WingCountdown = memo(function WingCountdown({
  ticker,
  paused,
  baselineRef,
}: {
  ticker: RemainingSource | null
  paused: boolean
  baselineRef: RefObject<HTMLSpanElement | null>
}) {
  const source = ticker ?? noRemaining
  const text = useSyncExternalStore(source.subscribe, () => formatCountdown(source.remainingMs()))
  // Hidden from assistive technologies: it sleeps with the page while the host draws the wings, and the
  // notch's control names the time left instead.
  return (
    <TimerText
      hidden
      text={text}
      size={COUNTDOWN_SIZE}
      baselineRef={baselineRef}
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
  const { wings } = useNotchEnvironment()
  const root = useRef<HTMLDivElement>(null)
  const companionBox = useRef<HTMLDivElement>(null)
  const rightWing = useRef<HTMLDivElement>(null)
  const baseline = useRef<HTMLSpanElement>(null)

  // Where the wings' content is drawn, for the host to paint it in the same place.
  useLayoutEffect(
    () =>
      wings.setMeasure((): WingLayout | null => {
        const body = root.current?.closest('[data-notch-body]')
        if (!body) return null
        const marker = baseline.current
        return {
          shape: boxOf(body),
          radius: parseFloat(getComputedStyle(body).borderBottomLeftRadius) || 0,
          companionBox: companionBox.current ? boxOf(companionBox.current) : null,
          countdown:
            session && rightWing.current && marker
              ? {
                  centerX: centerOf(rightWing.current),
                  baseline: marker.getBoundingClientRect().bottom,
                  fontSize: COUNTDOWN_SIZE,
                }
              : null,
        }
      }),
    [wings, session],
  )

  const wing = {
    flex: '1 1 0',
    minWidth: 0,
    display: 'flex',
    alignItems: 'center',
    justifyContent: 'center',
  } as const
  return (
    <div ref={root} data-collapsed style={{ display: 'flex', width: '100%', height: menuBarHeight }}>
      <div style={wing}>
        <div style={{ transform: `translate(${session ? -6 : 0}px, -2px)` }}>
          <Companion size={20} wings={wings} boxRef={companionBox} />
        </div>
      </div>
      <div style={{ width: notchWidth, flex: 'none' }} />
      <div ref={rightWing} style={wing}>
        {session && <WingCountdown ticker={ticker} paused={paused} baselineRef={baseline} />}
      </div>
    </div>
  )
})
