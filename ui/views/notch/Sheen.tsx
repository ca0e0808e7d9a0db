import { useEffect, useState } from 'react'
import { runSteppedLoop, swingAt } from './steppedLoop'

const DRIFT_HALF_MS = 75_000
// The drift moves a fraction of a point per second: checking twice a second catches every step.
const DRIFT_CHECK_MS = 500

const grain =
  "url(\"data:image/svg+xml,%3Csvg xmlns='http://www.w3.org/2000/svg' width='120' height='120'%3E%3Cfilter id='n'%3E%3CfeTurbulence type='fractalNoise' baseFrequency='0.9' numOctaves='2' stitchTiles='stitch'/%3E%3C/filter%3E%3Crect width='120' height='120' filter='url(%23n)'/%3E%3C/svg%3E\")"

/** The card's soft top highlight and grain; it rests while collapsed or when motion is reduced. */
export function Sheen({ shown, reducedMotion }: { shown: boolean; reducedMotion: boolean }) {
  const [x, setX] = useState(0)
  const drifting = shown && !reducedMotion
  useEffect(() => {
    if (!drifting) {
      setX(0)
      return
    }
    // Starts at rest (0) and swings out from there.
    return runSteppedLoop((t) => swingAt(t + DRIFT_HALF_MS / 2, DRIFT_HALF_MS, -8, 8), DRIFT_CHECK_MS, setX)
  }, [drifting])

  return (
    <div
      aria-hidden="true"
      data-sheen
      style={{
        position: 'absolute',
        inset: 0,
        pointerEvents: 'none',
        opacity: shown ? 1 : 0,
        transition: 'opacity 0.4s',
      }}
    >
      <div
        style={{
          position: 'absolute',
          top: 0,
          bottom: 0,
          left: -40,
          right: -40,
          transform: `translateX(${x}px)`,
          background: 'radial-gradient(110% 80% at 50% 0%, rgb(255 255 255 / 0.045), transparent 62%)',
        }}
      />
      <div
        style={{
          position: 'absolute',
          inset: 0,
          opacity: 0.02,
          backgroundImage: grain,
          backgroundSize: '120px 120px',
        }}
      />
    </div>
  )
}
