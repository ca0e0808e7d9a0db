// The right-click menu: built afresh at each right click, so its enabled flags are judged as it opens. It
// also carries the status item's update entries, as the status item offers them now: on a desktop without a
// tray the notch is the only way to them.

import type { MenuAnchor, NotchClient, PopupMenuItem } from '../../engine/host/notchClient'
import type { TrayClient, TrayUpdateEntry, UpdateState } from '../../engine/host/trayClient'
import type { TimerStore } from '../../engine/timer/timerStore'
import type { SurfaceStore } from '../../engine/notch/surfaceStore'

export type PopupItem = PopupMenuItem

const noUpdates: UpdateState = { updater: false, readyVersion: null }

// As in the status item's menu: the restart, once an update waits, in place of the check.
function updateItems({ updater, readyVersion }: UpdateState): PopupItem[] {
  if (readyVersion !== null) {
    return [
      { id: 'ctx-update', text: `Restart to Update to ${readyVersion}`, enabled: true },
      { separator: true },
    ]
  }
  if (updater)
    return [{ id: 'ctx-check-update', text: 'Check for Updates…', enabled: true }, { separator: true }]
  return []
}

export function contextMenuItems(
  timer: { status: string; lastTask: string },
  updates: UpdateState = noUpdates,
): PopupItem[] {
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
    ...updateItems(updates),
    { id: 'ctx-quit', text: 'Quit Ombrel', enabled: true },
  ]
}

export interface ContextMenuDeps {
  surface: Pick<SurfaceStore, 'expand'>
  timer: Pick<TimerStore, 'getState' | 'restartLast'>
  showPopupMenu: NotchClient['showPopupMenu']
  getUpdateState: TrayClient['getUpdateState']
  /** The status item's own handling of its entry; fire-and-forget. */
  chooseUpdateEntry(id: TrayUpdateEntry): void
  openWindow(kind: 'settings' | 'statistics'): void
  quit(): void
}

/** Shows the menu at the pointer, or, opened from the keyboard, dropping from `anchor`. */
export async function showContextMenu(deps: ContextMenuDeps, anchor?: MenuAnchor): Promise<void> {
  let chosen: string | null
  try {
    // A host that cannot say leaves the update entries out.
    const updates = await deps.getUpdateState().catch(() => noUpdates)
    chosen = await deps.showPopupMenu(contextMenuItems(deps.timer.getState(), updates), anchor)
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
    case 'ctx-check-update':
      deps.chooseUpdateEntry('check-update')
      break
    case 'ctx-update':
      deps.chooseUpdateEntry('update')
      break
    case 'ctx-quit':
      deps.quit()
      break
  }
}
