// Clicks, typing, the menu and keyboard hand-back with the notch in GNOME Shell (see harness/desktop.mjs).
import { desktopJourneys } from './harness/desktop.mjs'

// Stock GNOME has no tray: the status item's update entries are reached only from the notch's menu.
desktopJourneys('gnome-shell', { updates: true })
