import { useState, useSyncExternalStore } from 'react'
import type { WingPainter } from './wingPainter'

/**
 * `live`, except while the host paints the wings: then what `live` was when the host took over, so the
 * page's drawing stays exactly as it was (and does not repaint).
 */
export function useHeldWhilePainted<T>(painter: WingPainter, live: T): T {
  const frozen = useSyncExternalStore(painter.subscribe, () => painter.getState().frozen)
  const [held, setHeld] = useState<{ value: T } | null>(null)
  if (!frozen && held !== null) setHeld(null)
  if (frozen && held === null && live !== null) setHeld({ value: live })
  return frozen && held ? held.value : live
}
