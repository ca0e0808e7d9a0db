// One Ombrel per session, driven from outside: a second launch hands over to the running one,
// `ombrel --command NAME` reaches its session, and a sleep announced by the tests' own login
// manager pauses a running session and stores it before the program lets the computer sleep.
import assert from 'node:assert/strict'
import { execFile } from 'node:child_process'
import { existsSync } from 'node:fs'
import { after, before, describe, it } from 'node:test'
import { databaseFile, inPage, readRows } from './harness/database.mjs'
import { launchApp, quitApp } from './harness/driver.mjs'
import { startLoginManager } from './harness/loginManager.mjs'
import { automationState, waitForSettledApp } from './harness/page.mjs'
import { waitFor } from './harness/procs.mjs'
import { appBinary, startStage } from './harness/stage.mjs'

const ctx = {}
const timer = (body) => inPage(ctx.app.webdriver, `const timer = window.__ombrelTimer; ${body}`)
const status = () => timer('return timer.getState().status')
const statusBecomes = (wanted) =>
  waitFor(async () => (await status()) === wanted, { what: `the timer to be ${wanted}` })
const zoneWidthBecomes = (width, what) =>
  waitFor(async () => (await automationState(ctx.app.webdriver)).zone.width === width, { what })
const storedSession = async () => {
  const rows = await readRows(
    databaseFile(ctx.stage.dirs),
    "SELECT value FROM settings WHERE key = 'activeSession'",
  )
  return rows.length === 0 ? null : JSON.parse(rows[0].value)
}
// Collapses the notch as the Escape key does, so the next expansion can be seen.
const collapse = async () => {
  await inPage(
    ctx.app.webdriver,
    "document.body.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }))",
  )
  await zoneWidthBecomes(254, 'the notch to fold')
}

/** Runs the binary to its end with the stage's environment (and `env` on top). */
function runOmbrel(args, env = {}) {
  return new Promise((resolve) => {
    execFile(
      appBinary(),
      args,
      { env: { ...ctx.stage.env, ...env }, timeout: 30000 },
      (error, stdout, stderr) => resolve({ code: error ? (error.code ?? 'killed') : 0, stdout, stderr }),
    )
  })
}

before(async () => {
  if (!existsSync(appBinary()))
    throw new Error(`no app binary at ${appBinary()}: build the host first or set OMBREL_BIN`)
  ctx.stage = await startStage()
  ctx.login = await startLoginManager(ctx.stage)
  ctx.app = await launchApp(ctx.stage, { binary: appBinary() })
  await waitForSettledApp(ctx.app.webdriver)
  await waitFor(() => inPage(ctx.app.webdriver, 'return Boolean(window.__ombrelTimer)'), {
    what: 'the main window to start',
  })
})

after(async () => {
  await quitApp(ctx.app)
  await ctx.stage?.stop()
})

describe('one instance per session', () => {
  it('a second launch opens the running notch and exits 0, leaving one notch', async () => {
    await zoneWidthBecomes(254, 'the notch to start folded')
    const second = await runOmbrel([])
    assert.equal(second.code, 0, second.stderr)
    await zoneWidthBecomes(440, 'the running instance to open its notch')
    const notches = await new Promise((resolve) =>
      execFile(
        'xdotool',
        ['search', '--onlyvisible', '--name', '^Ombrel$'],
        { env: ctx.stage.env },
        (_e, out) => resolve(out.split('\n').filter(Boolean)),
      ),
    )
    assert.equal(notches.length, 1, `windows named Ombrel: ${notches.join(' ')}`)
    process.kill(ctx.app.appPid, 0) // still running
    await collapse()
  })
})

describe('session commands from outside', () => {
  it('reach the running session like the status item, and toggle follows its status', async () => {
    await timer("timer.start('From the keyboard', 25)")
    await statusBecomes('running')
    // args, the timer's status afterwards
    const steps = [
      [['--command', 'pause'], 'paused'],
      [['--command', 'toggle'], 'running'],
      [['--command=toggle'], 'paused'],
      [['--command', 'resume'], 'running'],
      [['--command', 'complete'], 'completed'],
    ]
    for (const [args, after] of steps) {
      const sent = await runOmbrel(args)
      assert.equal(sent.code, 0, `${args.join(' ')}: ${sent.stderr}`)
      await statusBecomes(after)
    }
    await timer('timer.dismiss()')
    await statusBecomes('idle')
    await collapse()
    const toggled = await runOmbrel(['--command', 'toggle'])
    assert.equal(toggled.code, 0, toggled.stderr)
    await zoneWidthBecomes(440, 'toggle while idle to open the composer')
    assert.equal(await status(), 'idle')
    await collapse()
  })

  it('refuse unknown names and say so when no Ombrel runs', async () => {
    const bogus = await runOmbrel(['--command', 'bogus'])
    assert.equal(bogus.code, 2)
    assert.match(bogus.stderr, /unknown command: bogus \(expected start, pause, resume, complete or toggle\)/)
    // A session bus on which no Ombrel runs: the login manager's.
    const nobody = await runOmbrel(['--command', 'pause'], { DBUS_SESSION_BUS_ADDRESS: ctx.login.address })
    assert.equal(nobody.code, 1)
    assert.match(nobody.stderr, /Ombrel is not running/)
    assert.equal(await status(), 'idle')
  })
})

describe('sleep and wake', () => {
  it('a sleep pauses the running session and stores it before the lock goes; the wake opens the notch', async () => {
    const { login } = ctx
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
    await zoneWidthBecomes(440, 'the wake to open the notch')
    const again = await login.waitForEvent((e) => e.event === 'inhibit', 'a new lock after the wake', seen)
    assert.equal(again.mode, 'delay')
    assert.equal(await status(), 'paused')
  })
})
