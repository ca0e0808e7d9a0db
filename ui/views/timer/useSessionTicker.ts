import { useEffect, useState } from 'react'
import type { SessionTicker } from '../../engine/timer/sessionTicker'

/** Runs the window's ticker, made by `start`, while the calling view is mounted. */
export function useSessionTicker(start: () => SessionTicker): SessionTicker | null {
  const [ticker, setTicker] = useState<SessionTicker | null>(null)
  useEffect(() => {
    const started = start()
    setTicker(started)
    return () => started.stop()
  }, [start])
  return ticker
}
