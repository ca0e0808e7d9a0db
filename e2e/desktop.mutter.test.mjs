// Clicks, typing and keyboard hand-back with the notch under mutter (see harness/desktop.mjs).
import { desktopJourneys } from './harness/desktop.mjs'

desktopJourneys('mutter')
