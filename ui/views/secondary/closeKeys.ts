// Escape and Ctrl+W close the settings and statistics windows, as dialogs and documents do on the
// desktop; the window manager's close is then the only other way.

import { useEffect } from 'react'

export const isCloseKey = (
  event: Pick<KeyboardEvent, 'key' | 'ctrlKey' | 'metaKey' | 'altKey' | 'shiftKey'>,
) =>
  (event.key === 'Escape' && !event.ctrlKey && !event.metaKey && !event.altKey && !event.shiftKey) ||
  ((event.key === 'w' || event.key === 'W') && (event.ctrlKey || event.metaKey) && !event.altKey)

/** Calls `close` on a close key the page has not used itself. */
export function useCloseKeys(close: () => void): void {
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.defaultPrevented || !isCloseKey(event)) return
      event.preventDefault()
      close()
    }
    window.addEventListener('keydown', onKey)
    return () => window.removeEventListener('keydown', onKey)
  }, [close])
}
