// Clicks, typing and keyboard hand-back with the notch under xfwm4 (see harness/desktop.mjs).
import { desktopJourneys } from './harness/desktop.mjs'

desktopJourneys('xfwm4')
