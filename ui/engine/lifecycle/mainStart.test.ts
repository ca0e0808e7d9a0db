import { describe, expect, it } from 'vitest'
import type { PushPayload } from '../host/workspaceClient'
import { startMainWindow, type MainStartDeps } from './mainStart'

type Listener<T> = (payload: T) => void

/** Every step records its start; every step's promise stays pending unless it fails at once. */
function setup(failing: string[] = []) {
  const log: string[] = []
  const never = new Promise<void>(() => {})
  const step = (name: string) => () => {
    log.push(name)
    if (failing.includes(name)) throw new Error(`${name} failed`)
    return never
  }
  const push: Listener<PushPayload>[] = []
  const state: Listener<string>[] = []
  const subscribe =
    <T>(list: Listener<T>[]) =>
    (cb: Listener<T>) => {
      list.push(cb)
      return () => list.splice(list.indexOf(cb), 1) && undefined
    }
  const deps: MainStartDeps = {
    persistence: { start: step('persistence') },
    effects: { start: step('effects') },
    tasks: { load: step('tasks') },
    sound: { load: step('sound') },
    notices: { loadEnabled: step('notices'), show: (n) => log.push(`show ${JSON.stringify(n)}`) },
    profiles: { load: step('profiles') },
    weeklyReview: step('weeklyReview'),
    onPush: subscribe(push),
    onStateChanged: subscribe(state),
  }
  return { log, deps, push, state }
}

const order = ['persistence', 'effects', 'tasks', 'sound', 'notices', 'profiles', 'weeklyReview']

describe('startMainWindow', () => {
  it('starts every step in order without waiting for any, even when some fail', () => {
    for (const failing of [[], ['persistence', 'sound'], order]) {
      const { log, deps } = setup(failing)
      startMainWindow(deps)
      expect(log, failing.join()).toEqual(order)
    }
  })

  // settings key written in some window, the loads it starts again
  const keys: [string, string[]][] = [
    ['ambientSound', ['sound']],
    ['soundVolume', ['sound']],
    ['chimesEnabled', ['sound']],
    ['pushesEnabled', ['notices']],
    ['dailyGoalMinutes', []],
    ['activeSession', []],
  ]
  it.each(keys)('"state:changed" with %s reloads %j', (key, reloads) => {
    const { log, deps, state } = setup()
    startMainWindow(deps)
    log.length = 0
    for (const l of state) l(key)
    expect(log).toEqual(reloads)
  })

  it('passes a push on as a notice with its four members, until the teardown removes both listeners', () => {
    const { log, deps, push, state } = setup()
    const stop = startMainWindow(deps)
    log.length = 0
    for (const l of push)
      l({
        kind: 'update',
        title: 'Ombrel 2.4',
        body: 'Restart to update',
        version: '2.4.0',
        extra: 1,
      } as PushPayload)
    expect(log).toEqual([
      'show {"kind":"update","title":"Ombrel 2.4","body":"Restart to update","version":"2.4.0"}',
    ])
    stop()
    expect([push.length, state.length]).toEqual([0, 0])
  })
})
