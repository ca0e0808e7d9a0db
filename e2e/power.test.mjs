// A sleep announced by the tests' own login manager pauses a running session and stores it before the
// program lets the computer sleep; the wake opens the notch.
import assert from 'node:assert/strict'
import { describe, it } from 'node:test'
import { databaseFile, inTimer, readRows, waitForMainTimer } from './harness/database.mjs'
import { useApp } from './harness/fixture.mjs'
import { startLoginManager } from './harness/loginManager.mjs'
import { zoneWidthBecomes } from './harness/page.mjs'
import { waitFor } from './harness/procs.mjs'

const app = useApp({
  beforeLaunch: startLoginManager,
  afterLaunch: ({ webdriver }) => waitForMainTimer(webdriver),
})
const timer = (body) => inTimer(app.webdriver, body)
const status = () => timer('return timer.getState().status')
const storedSession = async () => {
  const rows = await readRows(
    databaseFile(app.stage.dirs),
    "SELECT value FROM settings WHERE key = 'activeSession'",
  )
  return rows.length === 0 ? null : JSON.parse(rows[0].value)
}

describe('sleep and wake', () => {
  it('a sleep pauses the running session and stores it before the lock goes; the wake opens the notch', async () => {
    const login = app.prepared
    const first = await login.waitForEvent((e) => e.event === 'inhibit', 'the program to take a lock')
    assert.deepEqual([first.what, first.mode], ['sleep', 'delay'])
    assert.ok(!login.events.some((e) => e.event === 'released'), 'a lock went before any sleep')

    await timer("timer.start('Before the lid closes', 25)")
    await waitFor(async () => (await storedSession())?.status === 'running', {
      what: 'the running session on disk',
    })
    await login.sleep()
    const released = await login.waitForEvent(
      (e) => e.event === 'released' && e.lock === first.lock,
      'the program to let its lock go',
    )
    const stored = JSON.parse(released.activeSession)
    assert.equal(stored.status, 'paused', 'what was on disk when the lock went')
    assert.equal(stored.task, 'Before the lid closes')
    assert.ok(stored.pausedRemainingMs > 0)
    assert.equal(await status(), 'paused')

    const seen = login.events.length
    await login.wake()
    await zoneWidthBecomes(app.webdriver, 440, 'the wake to open the notch')
    const again = await login.waitForEvent((e) => e.event === 'inhibit', 'a new lock after the wake', seen)
    assert.equal(again.mode, 'delay')
    assert.equal(await status(), 'paused')
  })
})
