// The right-click menu: built afresh at each right click, so its enabled flags are judged as it opens.

import type { MenuAnchor, PopupMenuItem } from '../../engine/host/notchClient'
import type { TimerStore } from '../../engine/timer/timerStore'
import type { SurfaceStore } from '../../engine/notch/surfaceStore'

export type PopupItem = PopupMenuItem

export function contextMenuItems(timer: { status: string; lastTask: string }): PopupItem[] {
  return [
    { id: 'ctx-start', text: 'Start Focus', enabled: true },
    {
      id: 'ctx-restart',
      text: 'Restart Last Session',
      enabled: timer.status === 'idle' && timer.lastTask !== '',
    },
    { separator: true },
    { id: 'ctx-stats', text: 'Statistics…', enabled: true },
    { id: 'ctx-settings', text: 'Settings…', enabled: true },
    { separator: true },
    { id: 'ctx-quit', text: 'Quit Ombrel', enabled: true },
  ]
}

export interface ContextMenuDeps {
  surface: Pick<SurfaceStore, 'expand'>
  timer: Pick<TimerStore, 'getState' | 'restartLast'>
  showPopupMenu(items: PopupItem[], anchor?: MenuAnchor): Promise<string | null>
  openWindow(kind: 'settings' | 'statistics'): void
  quit(): void
}

/** Shows the menu at the pointer, or, opened from the keyboard, dropping from `anchor`. */
export async function showContextMenu(deps: ContextMenuDeps, anchor?: MenuAnchor): Promise<void> {
  let chosen: string | null
  try {
    chosen = await deps.showPopupMenu(contextMenuItems(deps.timer.getState()), anchor)
  } catch {
    return
  }
  switch (chosen) {
    case 'ctx-start':
      deps.surface.expand()
      break
    case 'ctx-restart':
      deps.timer.restartLast()
      break
    case 'ctx-stats':
      deps.openWindow('statistics')
      break
    case 'ctx-settings':
      deps.openWindow('settings')
      break
    case 'ctx-quit':
      deps.quit()
      break
  }
}
