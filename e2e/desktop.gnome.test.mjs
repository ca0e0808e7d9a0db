// Clicks, typing, the menu and keyboard hand-back with the notch in GNOME Shell (see harness/desktop.mjs).
import { desktopJourneys } from './harness/desktop.mjs'

desktopJourneys('gnome-shell')
