// Clicks, typing and keyboard hand-back with the notch under xfwm4, with its compositor and without (see
// harness/desktop.mjs).
import { desktopJourneys } from './harness/desktop.mjs'

desktopJourneys('xfwm4')
desktopJourneys('xfwm4', { withCompositor: false })
