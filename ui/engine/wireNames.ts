// Every command and event name the page uses on the wire, in one table.

export const commands = {
  getGeometry: 'get_geometry',
  setZone: 'set_zone',
  setHintBox: 'set_hint_box',
  takeFocus: 'take_focus',
  releaseFocus: 'release_focus',
  wingsPlayable: 'wings_playable',
  playWings: 'play_wings',
  trayStatus: 'tray_status',
  setTrayTitle: 'set_tray_title',
  getUpdateState: 'get_update_state',
  chooseTrayEntry: 'choose_tray_entry',
  openSecondary: 'open_secondary',
  startWindowDrag: 'start_window_drag',
  exportData: 'export_data',
  frontmostApp: 'frontmost_app',
  hideFrontmostApp: 'hide_frontmost_app',
  frontmostVisibility: 'frontmost_visibility',
  restartToUpdate: 'restart_to_update',
  powerSuspendReady: 'power_suspend_ready',
  playAmbient: 'play_ambient',
  stopAmbient: 'stop_ambient',
  setAmbientVolume: 'set_ambient_volume',
  assistiveStatus: 'assistive_status',
  ready: 'shell:ready',
  emit: 'shell:emit',
  processExit: 'shell:process.exit',
  popupMenu: 'shell:popup_menu.show',
  notificationGranted: 'shell:notification.is_permission_granted',
  notificationRequest: 'shell:notification.request_permission',
  notificationNotify: 'shell:notification.notify',
  autostartEnabled: 'shell:autostart.is_enabled',
  autostartEnable: 'shell:autostart.enable',
  autostartDisable: 'shell:autostart.disable',
  sqlLoad: 'shell:sql.load',
  sqlExecute: 'shell:sql.execute',
  sqlSelect: 'shell:sql.select',
} as const

/** Events the host sends the pages (the host's own table: host/src/core/wire_events.hpp). */
export const events = {
  notchHover: 'notch:hover',
  wingsHorizon: 'wings:horizon',
  powerSuspend: 'power:suspend',
  powerResume: 'power:resume',
  trayCommand: 'tray:command',
  pushShow: 'push:show',
  windowBlur: 'shell:blur',
  appRestarting: 'app:restarting',
  frontmostChanged: 'frontmost:changed',
  clockSet: 'clock:set',
  assistiveChanged: 'assistive:changed',
} as const

/** Events a page sends every window through `commands.emit`; the host passes them on unread. */
export const pageEvents = {
  stateChanged: 'state:changed',
} as const
