// Renders a notch view or card inside test environments for the notch and its companions.

import { render } from '@testing-library/react'
import type { ReactNode } from 'react'
import { CompanionEnvironmentContext } from '../companion/environment'
import { createTestEnvironment } from '../companion/testEnvironment'
import { NotchEnvironmentContext } from './environment'
import { createTestNotchEnvironment } from './testEnvironment'

// happy-dom's Web Animations reject their promises when cancelled, which the real engine does not
// report; without them motion animates in script, as it does for springs.
delete (Element.prototype as { animate?: unknown }).animate

export type NotchSetup = ReturnType<typeof createTestNotchEnvironment>

/** Renders `ui` in an existing setup (arranged beforehand by the test). */
export function renderIn(setup: NotchSetup, ui: ReactNode) {
  const companion = createTestEnvironment({ reducedMotion: true })
  const result = render(
    <CompanionEnvironmentContext.Provider value={companion.env}>
      <NotchEnvironmentContext.Provider value={setup.env}>{ui}</NotchEnvironmentContext.Provider>
    </CompanionEnvironmentContext.Provider>,
  )
  return { ...setup, ...result }
}

export function renderNotch(ui: ReactNode, options: Parameters<typeof createTestNotchEnvironment>[0] = {}) {
  return renderIn(createTestNotchEnvironment(options), ui)
}
