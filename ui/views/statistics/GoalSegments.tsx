import { whiteAt } from '../kit/tokens'
import { GOAL_SEGMENTS } from './figures'

/** Today against the goal as a row of 24 segments, the first `lit` of them white; `spoken` says it in time. */
export function GoalSegments({ lit, spoken }: { lit: number; spoken: string }) {
  return (
    <div
      role="meter"
      aria-label="Daily goal"
      aria-valuemin={0}
      aria-valuemax={GOAL_SEGMENTS}
      aria-valuenow={lit}
      aria-valuetext={spoken}
      style={{ display: 'flex', gap: 3 }}
    >
      {Array.from({ length: GOAL_SEGMENTS }, (_, i) => (
        <div
          key={i}
          data-lit={i < lit}
          style={{
            flex: '1 1 0',
            height: 8,
            borderRadius: 2,
            background: i < lit ? whiteAt(100) : whiteAt(7),
          }}
        />
      ))}
    </div>
  )
}
