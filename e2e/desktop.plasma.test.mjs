// Clicks, typing, the menu and keyboard hand-back with the notch in Plasma, its panel at the top (see harness/desktop.mjs).
import { desktopJourneys } from './harness/desktop.mjs'

desktopJourneys('kwin_x11', { panel: 'plasma' })
