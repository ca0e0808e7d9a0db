// Clicks, typing, the menu and keyboard hand-back with the notch under openbox with xfce4-panel at the top (see harness/desktop.mjs).
import { desktopJourneys } from './harness/desktop.mjs'

desktopJourneys('openbox', { panel: 'xfce' })
