// Renders a composer card inside test environments for the cards and their companions.

import { render } from '@testing-library/react'
import type { ReactNode } from 'react'
import { CompanionEnvironmentContext } from '../../companion/environment'
import { createTestEnvironment } from '../../companion/testing/testEnvironment'
import { ComposerEnvironmentContext, type ComposerEnvironment } from '../environment'
import type { createTestComposerEnvironment } from './testEnvironment'

// happy-dom's Web Animations reject their promises when cancelled, which the real engine does not
// report; without them motion animates in script, as it does for springs.
delete (Element.prototype as { animate?: unknown }).animate

/** `ui` inside a companion's test environment and the cards' `env`. */
export function withCardEnvironments(env: ComposerEnvironment, ui: ReactNode) {
  const companion = createTestEnvironment({ reducedMotion: true })
  return (
    <CompanionEnvironmentContext.Provider value={companion.env}>
      <ComposerEnvironmentContext.Provider value={env}>{ui}</ComposerEnvironmentContext.Provider>
    </CompanionEnvironmentContext.Provider>
  )
}

/** Renders `ui` in an existing setup (arranged beforehand by the test). */
export function renderCardIn<Setup extends ReturnType<typeof createTestComposerEnvironment>>(
  setup: Setup,
  ui: ReactNode,
) {
  return { ...setup, ...render(withCardEnvironments(setup.env, ui)) }
}
