// Clicks, typing and keyboard hand-back with the notch under openbox (see harness/desktop.mjs).
import { desktopJourneys } from './harness/desktop.mjs'

desktopJourneys('openbox')
