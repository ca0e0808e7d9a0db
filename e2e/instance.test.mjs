// One Ombrel per session, driven from outside: a second launch hands over to the running one, and
// `ombrel --command NAME` reaches its session the way the status item does.
import assert from 'node:assert/strict'
import { execFile } from 'node:child_process'
import { mkdtempSync } from 'node:fs'
import { join } from 'node:path'
import { describe, it } from 'node:test'
import { startBus } from './harness/bus.mjs'
import { inPage, inTimer, waitForMainTimer } from './harness/database.mjs'
import { useApp } from './harness/fixture.mjs'
import { zoneWidthBecomes } from './harness/page.mjs'
import { waitFor } from './harness/procs.mjs'
import { appBinary } from './harness/stage.mjs'

// The main window's timer is there to drive, and a session bus on which no Ombrel runs.
const app = useApp({
  afterLaunch: async ({ webdriver, stage }) => {
    await waitForMainTimer(webdriver)
    return { emptyBus: await startBus(stage.registry, mkdtempSync(join(stage.sockets, 'empty-bus-'))) }
  },
})
const timer = (body) => inTimer(app.webdriver, body)
const status = () => timer('return timer.getState().status')
const statusBecomes = (wanted) =>
  waitFor(async () => (await status()) === wanted, { what: `the timer to be ${wanted}` })
const folded = () => zoneWidthBecomes(app.webdriver, 254, 'the notch to fold')
const opened = (what) => zoneWidthBecomes(app.webdriver, 440, what)
// Collapses the notch as the Escape key does, so the next expansion can be seen.
const collapse = async () => {
  await inPage(
    app.webdriver,
    "document.body.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }))",
  )
  await folded()
}

/** Runs the binary to its end with the stage's environment (and `env` on top). */
function runOmbrel(args, env = {}) {
  return new Promise((resolve) => {
    execFile(
      appBinary(),
      args,
      { env: { ...app.stage.env, ...env }, timeout: 30000 },
      (error, stdout, stderr) => resolve({ code: error ? (error.code ?? 'killed') : 0, stdout, stderr }),
    )
  })
}

describe('one instance per session', () => {
  it('a second launch opens the running notch and exits 0, leaving one notch', async () => {
    await zoneWidthBecomes(app.webdriver, 254, 'the notch to start folded')
    const second = await runOmbrel([])
    assert.equal(second.code, 0, second.stderr)
    await opened('the running instance to open its notch')
    const notches = await new Promise((resolve) =>
      execFile(
        'xdotool',
        ['search', '--onlyvisible', '--name', '^Ombrel$'],
        { env: app.stage.env },
        (_e, out) => resolve(out.split('\n').filter(Boolean)),
      ),
    )
    assert.equal(notches.length, 1, `windows named Ombrel: ${notches.join(' ')}`)
    process.kill(app.appPid, 0) // still running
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
    await opened('toggle while idle to open the composer')
    assert.equal(await status(), 'idle')
    await collapse()
  })

  it('toggles fired at once each act, in order: the session ends where their count says', async () => {
    await timer("timer.start('Twenty at once', 25)")
    await statusBecomes('running')
    // From running and from paused, an even and an odd number of toggles.
    const rounds = [
      [20, 'running'],
      [21, 'paused'],
      [20, 'paused'],
      [19, 'running'],
    ]
    for (const [count, after] of rounds) {
      const sent = await Promise.all(Array.from({ length: count }, () => runOmbrel(['--command', 'toggle'])))
      for (const s of sent) assert.equal(s.code, 0, s.stderr)
      // Every command was answered once the page had handled it, so the status is final now.
      assert.equal(await status(), after, `${count} toggles`)
    }
    await timer('timer.complete(); timer.dismiss()')
    await statusBecomes('idle')
  })

  it('take exactly one command and no other option with it', async () => {
    await timer("timer.start('Left alone', 25)")
    await statusBecomes('running')
    // args, what the refusal says
    const refused = [
      [['--command', 'pause', '--command', 'resume'], /--command takes exactly one command/],
      [['--command=pause', '--command=pause'], /--command takes exactly one command/],
      [['--command', 'pause', '--automation'], /--command takes no other option/],
      [['--report-ready', '--command', 'toggle'], /--command takes no other option/],
      [['--command', 'pause', '--verbose'], /unknown option: --verbose/],
      [['--command'], /--command needs a name/],
      [
        ['--command', 'bogus'],
        /unknown command: bogus \(expected start, pause, resume, complete or toggle\)/,
      ],
    ]
    for (const [args, says] of refused) {
      const sent = await runOmbrel(args)
      assert.equal(sent.code, 2, args.join(' '))
      assert.match(sent.stderr, says)
      assert.match(sent.stderr, /usage: ombrel/)
    }
    // A refused line sends nothing: a pause answered after them is the first to reach the session.
    assert.equal(await status(), 'running')
    assert.equal((await runOmbrel(['--command', 'pause'])).code, 0)
    assert.equal(await status(), 'paused')
    await timer('timer.complete(); timer.dismiss()')
    await statusBecomes('idle')
  })

  it('refuse unknown names and say so when no Ombrel runs', async () => {
    const bogus = await runOmbrel(['--command', 'bogus'])
    assert.equal(bogus.code, 2)
    assert.match(bogus.stderr, /unknown command: bogus \(expected start, pause, resume, complete or toggle\)/)
    const nobody = await runOmbrel(['--command', 'pause'], {
      DBUS_SESSION_BUS_ADDRESS: app.launched.emptyBus.address,
    })
    assert.equal(nobody.code, 1)
    assert.match(nobody.stderr, /Ombrel is not running/)
    assert.equal(await status(), 'idle')
  })
})
