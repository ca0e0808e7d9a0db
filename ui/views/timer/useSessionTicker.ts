import { useEffect, useState, useSyncExternalStore } from 'react'
import { startMainSessionTicker, type SessionTicker } from '../../engine/timer/sessionTicker'

/** Runs the main window's ticker while the calling view is mounted. */
export function useSessionTicker(): SessionTicker | null {
  const [ticker, setTicker] = useState<SessionTicker | null>(null)
  useEffect(() => {
    const started = startMainSessionTicker()
    setTicker(started)
    return () => started.stop()
  }, [])
  return ticker
}

const noTicker = {
  subscribe: () => () => {},
  remainingMs: () => 0,
}

/** The remaining time of the ticker; the caller re-renders only when it changes. */
export function useRemainingMs(ticker: SessionTicker | null): number {
  const source = ticker ?? noTicker
  return useSyncExternalStore(source.subscribe, source.remainingMs)
}
