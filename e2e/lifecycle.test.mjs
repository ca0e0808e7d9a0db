// The session lifecycle across real restarts of the binary: the process is killed outright and
// started again on the same home folder, and what it picks up is read from the page, the real
// database file and the tests' own notification server.
import assert from 'node:assert/strict'
import { existsSync } from 'node:fs'
import { after, before, describe, it } from 'node:test'
import { databaseFile, inPage, readRows, waitForMainTimer } from './harness/database.mjs'
import { endApp, launchApp, quitApp } from './harness/driver.mjs'
import { SESSION_COMPLETE, startNotificationServer } from './harness/notifications.mjs'
import { automationState, waitForSettledApp } from './harness/page.mjs'
import { waitFor } from './harness/procs.mjs'
import { appBinary, startStage } from './harness/stage.mjs'

const ctx = {}
const file = () => databaseFile(ctx.stage.dirs)
const timer = (body) => inPage(ctx.app.webdriver, `const timer = window.__ombrelTimer; ${body}`)
const storedSession = async () => {
  const rows = await readRows(file(), "SELECT value FROM settings WHERE key = 'activeSession'")
  return rows.length === 0 ? null : JSON.parse(rows[0].value)
}
const sessions = () =>
  readRows(
    file(),
    'SELECT task, duration_minutes, focused_ms, started_at, ended_at, completed FROM sessions ORDER BY id',
  )

async function start() {
  ctx.app = await launchApp(ctx.stage, { binary: appBinary() })
  await waitForSettledApp(ctx.app.webdriver)
  await waitForMainTimer(ctx.app.webdriver)
}

/** SIGKILL: nothing of the page or the host gets to run on the way out. */
async function kill() {
  await endApp(ctx.stage, ctx.app, 'SIGKILL')
  ctx.app = null
}

before(async () => {
  if (!existsSync(appBinary()))
    throw new Error(`no app binary at ${appBinary()}: build the host first or set OMBREL_BIN`)
  ctx.stage = await startStage()
  ctx.notifications = await startNotificationServer(ctx.stage)
  await start()
})

after(async () => {
  await quitApp(ctx.app)
  await ctx.stage?.stop()
})

describe('a session across restarts', () => {
  it('a running session killed with the process runs on after a restart, against its stored end', async () => {
    const begun = await timer("timer.start('Write report', 25); return timer.getState()")
    const stored = await waitFor(
      async () => (await storedSession())?.status === 'running' && storedSession(),
      {
        what: '"activeSession" in the file',
      },
    )
    assert.deepEqual(stored, {
      status: 'running',
      task: 'Write report',
      durationMinutes: 25,
      endsAt: begun.endsAt,
      pausedRemainingMs: 0,
      startedAt: begun.startedAt,
    })

    await kill()
    await start()
    const restored = await waitFor(
      async () => {
        const state = await timer('return timer.getState()')
        return state.status === 'running' && state
      },
      { what: 'the session to be restored' },
    )
    assert.deepEqual(
      [restored.task, restored.endsAt, restored.startedAt, restored.durationMinutes],
      ['Write report', begun.endsAt, begun.startedAt, 25],
    )
    const left = restored.endsAt - Date.now()
    assert.ok(left > 24 * 60_000 && left <= 25 * 60_000, `${left} ms left`)
    assert.equal((await automationState(ctx.app.webdriver)).trayStatus, 'running')
    assert.deepEqual(await storedSession(), stored)
  })

  it('a session that ran out while the program was down is recorded once across two restarts and announced', async () => {
    // Leave the running session, then store one that ends 2 s from now.
    await timer('timer.dismiss()')
    await waitFor(async () => (await storedSession()) === null, { what: 'the old session to be let go' })
    const session = await inPage(
      ctx.app.webdriver,
      `const now = Date.now();
       const session = { status: 'running', task: 'Short one', durationMinutes: 1, endsAt: now + 2000, pausedRemainingMs: 0, startedAt: now - 58000 };
       await bridge.db.setSetting('activeSession', JSON.stringify(session));
       return session;`,
    )
    await kill()
    await new Promise((resolve) => setTimeout(resolve, Math.max(0, session.endsAt - Date.now()) + 200))

    await start()
    const received = await ctx.notifications.waitFor('Session complete')
    assert.deepEqual(received, [SESSION_COMPLETE])
    assert.equal((await timer('return timer.getState()')).status, 'completed')
    const once = [
      {
        task: 'Short one',
        duration_minutes: 1,
        focused_ms: 60000,
        started_at: session.startedAt,
        ended_at: session.endsAt,
        completed: 1,
      },
    ]
    await waitFor(async () => (await sessions()).length > 0, { what: 'the row in the file' })
    assert.deepEqual(await sessions(), once)

    // Ended again while the completion card is still up.
    await kill()
    await start()
    // The host answers one window's statements in order: once this read is back, so are
    // recovery's; what recovery would do with them takes a moment more.
    await inPage(ctx.app.webdriver, "await bridge.db.getSetting('activeSession')")
    await new Promise((resolve) => setTimeout(resolve, 1500))
    assert.equal((await timer('return timer.getState()')).status, 'idle')
    assert.deepEqual(await sessions(), once)
    assert.deepEqual(ctx.notifications.received, received)
  })
})

describe('host events reach the lifecycle', () => {
  it('sleep pauses a running session, and status item commands drive the timer', async () => {
    const emit = (event, payload = null) =>
      inPage(ctx.app.webdriver, 'await bridge.emit(args[0], args[1])', [event, payload])
    const statusBecomes = (status) =>
      waitFor(async () => (await timer('return timer.getState().status')) === status, {
        what: `the timer to be ${status}`,
      })
    await timer("timer.start('Sleepy', 25)")
    // event, payload, the timer's status afterwards
    const steps = [
      ['power:suspend', null, 'paused'],
      ['power:resume', null, 'paused'],
      ['tray:command', 'resume', 'running'],
      ['tray:command', 'complete', 'completed'],
    ]
    for (const [event, payload, status] of steps) {
      await emit(event, payload)
      await statusBecomes(status)
      await waitFor(async () => (await automationState(ctx.app.webdriver)).trayStatus === status, {
        what: `the status item to show ${status} after ${event} ${payload ?? ''}`,
      })
    }
  })
})
