// Clicks, typing and keyboard hand-back with the notch under kwin_x11 (see harness/desktop.mjs).
import { desktopJourneys } from './harness/desktop.mjs'

desktopJourneys('kwin_x11')
