// The database file going wrong around the real binary, the faults made for real on disk: a folder the
// database cannot be made in, a file made immutable before start, its "-shm" index made immutable while
// mapped, the file cut to junk while the program runs. What the page shows is read through the driver,
// what is stored from the file itself.
import assert from 'node:assert/strict'
import { execFile } from 'node:child_process'
import { existsSync, mkdirSync, readdirSync, rmSync, statSync, writeFileSync } from 'node:fs'
import { dirname, join } from 'node:path'
import { promisify } from 'node:util'
import { after, before, describe, it } from 'node:test'
import { By, Key } from 'selenium-webdriver'
import { databaseFile, inPage, readRows, waitForMainTimer, writeRows } from './harness/database.mjs'
import { endApp, isRunning, launchApp, quitApp } from './harness/driver.mjs'
import { waitForSettledApp } from './harness/page.mjs'
import { screenshot, shotsFolder, twoFrames } from './harness/screen.mjs'
import { waitFor } from './harness/procs.mjs'
import { appBinary, startStage } from './harness/stage.mjs'

const run = promisify(execFile)
const ctx = {}
const file = () => databaseFile(ctx.stage.dirs)
const folder = () => dirname(file())
const immutable = (on, ...files) => run('chattr', [on ? '+i' : '-i', ...files])
const timer = (body) => inPage(ctx.app.webdriver, `const timer = window.__ombrelTimer; ${body}`)
const status = () => timer('return timer.getState().status')
const mode = () =>
  ctx.app.webdriver.executeScript(
    'return document.querySelector("[data-notch-view]")?.getAttribute("data-mode")',
  )
const storageNoticeShown = async () =>
  (await mode()) === 'push' &&
  (await ctx.app.webdriver.executeScript('return document.body.innerText')).includes(
    'Can’t save your sessions',
  )
const storedSession = async () => {
  const rows = await readRows(file(), "SELECT value FROM settings WHERE key = 'activeSession'")
  return rows.length === 0 ? null : JSON.parse(rows[0].value)
}
const shoot = async (name) => {
  await twoFrames(ctx.app.webdriver)
  await screenshot(ctx.stage.display, join(shotsFolder(), `storage-${name}.png`))
}
/** Waits for `probe` while the program runs; fails at once when it has ended. */
const whileAlive = async (probe, options) => {
  const value = await waitFor(async () => (isRunning(ctx.app.appPid) ? probe() : 'ended'), options)
  assert.notEqual(value, 'ended', `the program ended while waiting for ${options.what}`)
  return value
}

/** `--command NAME` from another process, as a keyboard shortcut sends it. */
async function command(name) {
  const sent = await new Promise((resolve) =>
    execFile(appBinary(), ['--command', name], { env: ctx.stage.env, timeout: 30000 }, (error, _o, stderr) =>
      resolve({ code: error ? (error.code ?? 'killed') : 0, stderr }),
    ),
  )
  assert.equal(sent.code, 0, sent.stderr)
}

/** A session of "Stored before" running or paused, and in the file (the case before may have left none). */
async function runningSession() {
  await timer('if (timer.getState().status === "idle") timer.start("Stored before", 25)')
  await waitFor(async () => ['running', 'paused'].includes((await storedSession())?.status), {
    timeoutMs: 60000,
    what: 'a session in the file',
  })
}

async function start() {
  ctx.app = await launchApp(ctx.stage, { binary: appBinary() })
  await waitForSettledApp(ctx.app.webdriver)
  await waitForMainTimer(ctx.app.webdriver)
}

async function stop(signal) {
  await endApp(ctx.stage, ctx.app, signal)
  ctx.app = null
}

before(async () => {
  if (!existsSync(appBinary()))
    throw new Error(`no app binary at ${appBinary()}: build the host first or set OMBREL_BIN`)
  ctx.stage = await startStage()
  // A plain file where the database's folder belongs: opening fails until the folder can be made.
  mkdirSync(dirname(folder()), { recursive: true })
  writeFileSync(folder(), 'not a folder')
  await start()
})

after(async () => {
  // The stage's folder goes with everything in it.
  const files = [file(), `${file()}-wal`, `${file()}-shm`].filter(existsSync)
  if (files.length > 0) await immutable(false, ...files).catch(() => {})
  await quitApp(ctx.app)
  await ctx.stage?.stop()
})

describe('storage that fails', () => {
  it('`--command start` while "Can’t save your sessions" shows opens the composer, and what is typed stays', async () => {
    await waitFor(storageNoticeShown, { what: 'the storage notice' })
    const shownAt = Date.now()
    await shoot('notice')
    let field
    try {
      await command('start')
      await waitFor(async () => (await mode()) === 'expanded-prepare', {
        what: 'the composer over the notice',
      })
      field = await ctx.app.webdriver.findElement(
        By.css('input[placeholder="What are you focusing on today?"]'),
      )
      await field.sendKeys('Write the report')
      // The notice's own 7 s, after which it used to fold the surface, composer and all.
      await waitFor(() => Date.now() - shownAt > 8000, {
        timeoutMs: 12000,
        what: 'the notice’s lifetime to pass',
      })
    } finally {
      rmSync(folder())
      await waitFor(
        () =>
          inPage(ctx.app.webdriver, "await bridge.db.getSetting('lastDurationMinutes'); return true").catch(
            () => false,
          ),
        { timeoutMs: 60000, intervalMs: 250, what: 'the database to open once its folder can be made' },
      )
    }
    assert.equal(await mode(), 'expanded-prepare')
    assert.equal(await field.getAttribute('value'), 'Write the report')
    await shoot('composer-kept')
    await ctx.app.webdriver.actions().sendKeys(Key.ESCAPE).perform()
    await waitFor(async () => (await mode()) === 'collapsed-idle', { what: 'Escape to fold the composer' })
  })

  it('a session stored in a file made immutable before start is shown and driven; its writes land once it can be written', async () => {
    const at = Date.now()
    const stored = {
      status: 'paused',
      task: 'Stored before',
      durationMinutes: 25,
      endsAt: at + 600000,
      pausedRemainingMs: 600000,
      startedAt: at - 900000,
    }
    await writeRows(
      file(),
      `INSERT INTO settings (key, value) VALUES ('activeSession', '${JSON.stringify(stored)}')`,
    )
    await stop('SIGKILL')
    await immutable(true, file())
    try {
      await start()
      await waitFor(
        async () =>
          (await timer(
            'const s = timer.getState(); return s.status === "paused" && s.task === "Stored before"',
          )) === true,
        { what: 'the stored session on screen' },
      )
      await command('resume')
      await waitFor(async () => (await status()) === 'running', { what: 'the session to resume' })
      await waitFor(storageNoticeShown, { what: 'the storage notice for the write that failed' })
    } finally {
      await immutable(false, file())
    }
    await waitFor(async () => (await storedSession())?.status === 'running', {
      timeoutMs: 60000,
      what: 'the resumed session in the file',
    })
    await waitFor(async () => !(await storageNoticeShown()), { what: 'the storage notice to go' })
  })

  it('an index made immutable while mapped: the pause is kept, the notice shows, the program lives and stores it later', async () => {
    await runningSession()
    const index = `${file()}-shm`
    // Written back, its pages are mapped read-only until the next write asks the file system again.
    await run('sync', [index])
    await immutable(true, index)
    try {
      await command('pause')
      await whileAlive(async () => (await status()) === 'paused', { what: 'the session to pause' })
      await whileAlive(storageNoticeShown, { what: 'the storage notice for the write that failed' })
    } finally {
      await immutable(false, index)
    }
    await whileAlive(async () => (await storedSession())?.status === 'paused', {
      timeoutMs: 60000,
      what: 'the pause in the file',
    })
  })

  it('a file cut to junk while the program runs is moved aside untouched; the session completed after it is kept', async () => {
    await runningSession()
    const junk = Buffer.alloc(1024, 0x5a)
    writeFileSync(file(), junk)
    await command('complete')
    await waitFor(async () => (await status()) === 'completed', { what: 'the session to complete' })
    const recorded = async () => {
      const rows = await readRows(file(), 'SELECT task, duration_minutes, completed FROM sessions').catch(
        () => [],
      )
      return rows.length > 0 && rows
    }
    assert.deepEqual(await waitFor(recorded, { what: 'the session in a sound file' }), [
      { task: 'Stored before', duration_minutes: 25, completed: 0 },
    ])
    await stop('SIGTERM')

    const aside = readdirSync(folder()).filter((name) => /^ombrel\.db\.damaged-\d{8}-\d{6}$/.test(name))
    assert.equal(aside.length, 1, readdirSync(folder()).join(', '))
    // Nothing of the log was copied into the junk on the way out.
    assert.equal(statSync(join(folder(), aside[0])).size, junk.length)
    assert.ok(existsSync(join(folder(), `${aside[0]}-wal`)), 'its log is beside it')
    assert.deepEqual(await readRows(file(), 'SELECT task, duration_minutes, completed FROM sessions'), [
      { task: 'Stored before', duration_minutes: 25, completed: 0 },
    ])
    assert.equal(await storedSession(), null)
  })
})
