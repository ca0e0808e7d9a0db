// What the main window does once when its interface starts, in a fixed order. Each step is
// started without waiting for the one before; only recovery's change of the timer waits for the
// sound settings, so a restored session plays the stored ambient at the stored volume, and its
// chime honours the stored switch.

import type { PushPayload } from '../host/workspaceClient'
import { settings } from '../settings'
import type { PersistenceStart } from './sessionPersistence'

type Unsubscribe = () => void
type Step = () => Promise<unknown> | void

export interface MainStartDeps {
  persistence: { start(options: PersistenceStart): Promise<void> }
  effects: { start(): void }
  tasks: { load: Step }
  sound: { load(): Promise<void> }
  /** Companion notices; absent until that part of the interface exists. */
  notices?: { loadEnabled: Step; show(notice: PushPayload): void }
  /** Quick-launch profiles; absent until that part of the interface exists. */
  profiles?: { load: Step }
  weeklyReview: () => Promise<void>
  onPush: (cb: (push: PushPayload) => void) => Unsubscribe
  onStateChanged: (cb: (key: string) => void) => Unsubscribe
}

const soundKeys: readonly string[] = [
  settings.ambientSound.key,
  settings.soundVolume.key,
  settings.chimesEnabled.key,
]

/** Starts a step; its failure, thrown or rejected, comes back as a rejected promise. */
const run = (step: Step): Promise<unknown> => {
  try {
    return Promise.resolve(step())
  } catch (error) {
    return Promise.reject(error)
  }
}

// A step that fails has no one to tell: the others go on.
const begin = (step: Step) => {
  run(step).catch(() => {})
}

/** Runs the start steps; returns the teardown, which removes the two listeners added here. */
export function startMainWindow(deps: MainStartDeps): Unsubscribe {
  let soundLoaded!: () => void
  const restoreAfter = new Promise<void>((resolve) => (soundLoaded = resolve))

  begin(() => deps.persistence.start({ restoreAfter }))
  begin(() => deps.effects.start())
  begin(() => deps.tasks.load())
  begin(() => run(() => deps.sound.load()).finally(soundLoaded))
  begin(() => deps.notices?.loadEnabled())
  begin(() => deps.profiles?.load())
  begin(() => deps.weeklyReview())

  const stopPush = deps.onPush((push) =>
    deps.notices?.show({ kind: push.kind, title: push.title, body: push.body, version: push.version }),
  )
  const stopState = deps.onStateChanged((key) => {
    if (soundKeys.includes(key)) begin(() => deps.sound.load())
    else if (key === settings.pushesEnabled.key) begin(() => deps.notices?.loadEnabled())
  })
  return () => {
    stopPush()
    stopState()
  }
}
