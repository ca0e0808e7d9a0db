// Renders a notch view or card inside test environments for the notch, its cards and its companions.

import { render } from '@testing-library/react'
import type { ReactNode } from 'react'
import { withCardEnvironments } from '../../composer/testing/renderComposer'
import { NotchEnvironmentContext } from '../environment'
import { createTestNotchEnvironment } from './testEnvironment'

export type NotchSetup = ReturnType<typeof createTestNotchEnvironment>

/** Renders `ui` in an existing setup (arranged beforehand by the test). */
export function renderIn(setup: NotchSetup, ui: ReactNode) {
  const result = render(
    withCardEnvironments(
      setup.env,
      <NotchEnvironmentContext.Provider value={setup.env}>{ui}</NotchEnvironmentContext.Provider>,
    ),
  )
  return { ...setup, ...result }
}

export function renderNotch(ui: ReactNode, options: Parameters<typeof createTestNotchEnvironment>[0] = {}) {
  return renderIn(createTestNotchEnvironment(options), ui)
}
