// Signed in-place updates against a release server of the test's own (its CA, its key): a newer
// release is downloaded, verified and installed over the running executable, announced once in the
// menu, the notch and a notification, and runs after "Restart Now"; a bad signature, an older release
// and the same release again change nothing; a check from the menu (the status item's, or the notch's where
// no status item shows) that installs nothing says so.
// The program runs from a scratch copy, since an update replaces the file it runs from.
import assert from 'node:assert/strict'
import { existsSync, readFileSync, readdirSync, statSync, writeFileSync } from 'node:fs'
import { dirname, join } from 'node:path'
import { after, before, describe, it } from 'node:test'
import { By } from 'selenium-webdriver'
import { startBus } from './harness/bus.mjs'
import { useApp } from './harness/fixture.mjs'
import { clickOnceReachable } from './harness/page.mjs'
import { startNotificationServer } from './harness/notifications.mjs'
import { waitFor, waitForLine } from './harness/procs.mjs'
import {
  buildRelease,
  noticeReading as noticeIn,
  releaseDay,
  scratchCopy,
  signedAt,
  startReleaseServer,
  updaterEnv,
} from './harness/releaseServer.mjs'
import { shotsFolder } from './harness/screen.mjs'
import { freshHome } from './harness/stage.mjs'
import { chooseFromNotchMenu } from './harness/pageMenu.mjs'
import { clickEntry, itemProperties, menuLabels, startTrayWatcher, waitForMenu } from './harness/tray.mjs'

const REST = ['-', 'Statistics…', 'Settings…', '-']
const CHECK = [...REST, 'Check for Updates…', '-', 'Quit Ombrel']
const ready = (version) => [...REST, `Restart to Update to ${version}`, '-', 'Quit Ombrel']
const READY = ready('2.4.0')
const BODY = 'Version 2.4.0 installs when you quit — or restart now from the menu bar.'
const TITLE = 'Ombrel is ready to update'
// What a crash during an update leaves beside the executable.
const LEFTOVER = '.ombrel.update-Xy12Zw'
// What the updater keeps beside the executable (what it installed, the newest release each feed signed).
const RECORD = '.ombrel.updates'

/**
 * Another program from `binary` on a bus of its own (on the journey's bus it would hand over to the
 * running one), with its own panel watcher and notification server, updating from `folder`.
 */
async function ownProgram(folder, binary, waits) {
  const { env, dirs } = freshHome(app.stage, `home-${folder}`)
  const bus = await startBus(app.stage.registry, dirs.runtime)
  const stage = {
    ...app.stage,
    env: { ...env, DBUS_SESSION_BUS_ADDRESS: bus.address, ...updaterEnv(ctx.releases, folder, waits) },
  }
  const watcher = await startTrayWatcher(stage)
  const notifications = await startNotificationServer(stage)
  const other = app.stage.registry.spawn(`ombrel (${folder})`, binary, ['--report-ready'], { env: stage.env })
  await waitForLine(other, other.stdout, /^ready$/, 30000, `the ${folder} program to load`)
  const item = await watcher.waitForItem()
  const { Menu } = await itemProperties(stage, item)
  return { other, stage, item, Menu, notifications }
}

const ctx = {}
const app = useApp({
  async beforeLaunch(stage) {
    const dir = join(stage.root, 'update')
    ctx.releases = await startReleaseServer(join(dir, 'server'))
    // Version 2.4.0 stands in as a small program that leaves a mark when it runs.
    ctx.marker = join(dir, 'ran-2.4.0')
    ctx.releaseFile = join(dir, 'ombrel-2.4.0')
    ctx.release = await buildRelease(ctx.releaseFile, '2.4.0', ctx.marker)
    // The feed first offers the running version, so the menu's check finds nothing newer.
    ctx.current = await ctx.releases.publish('good', { version: '2.3.0', archive: ctx.releaseFile })
    ctx.next = await ctx.releases.publish('next', { version: '2.4.0', archive: ctx.releaseFile })
    ctx.binary = scratchCopy(join(dir, 'installed'))
    writeFileSync(join(dirname(ctx.binary), LEFTOVER), Buffer.alloc(4096, 1))
    Object.assign(stage.env, updaterEnv(ctx.releases, 'good', '1,4'))
    const watcher = await startTrayWatcher(stage)
    ctx.notifications = await startNotificationServer(stage)
    return watcher
  },
  binaryFrom: () => ctx.binary,
})
after(() => ctx.releases?.stop())

const noticeReading = (kind, title) => noticeIn(app.webdriver, kind, title)

/** Dismisses the notice in the notch with its "OK". */
async function dismissNotice() {
  await clickOnceReachable(app.webdriver, By.xpath('//button[normalize-space()="OK"]'), "the notice's OK")
  await waitFor(async () => (await app.webdriver.findElements(By.css('[data-notice]'))).length === 0, {
    what: 'the notice to go',
  })
}

describe('signed updates', () => {
  before(async () => {
    ctx.item = await app.prepared.waitForItem()
    ctx.menu = (await itemProperties(app.stage, ctx.item)).Menu
  })

  it('the release tool signs for the version and this target, and describes this target', () => {
    const { manifest } = ctx.next
    assert.equal(manifest.version, '2.4.0')
    const targets = Object.keys(manifest.platforms)
    assert.equal(targets.length, 1)
    assert.match(targets[0], /^linux-/)
    const signature = Buffer.from(manifest.platforms[targets[0]].signature, 'base64').toString('utf8')
    assert.equal(
      signature.split('\n')[2].replace(/timestamp:\d+/, 'timestamp:T'),
      `trusted comment: timestamp:T file:ombrel-2.4.0 version:2.4.0 target:${targets[0]}`,
    )
  })

  it('the release tool refuses a version longer than the updater shows', async () => {
    await assert.rejects(
      ctx.releases.publish('long', { version: `2.4.0-${'a'.repeat(59)}`, archive: ctx.releaseFile }),
      /a version has at most 64 characters/,
    )
  })

  it('sweeps away at start what a crashed update left beside the executable', () => {
    const folder = readdirSync(dirname(ctx.binary)).filter((name) => name !== RECORD)
    assert.deepEqual(folder, ['ombrel'])
  })

  it('the notch\'s menu offers "Check for Updates…", which answers in the notch as the status item\'s does', async () => {
    // From the bottom: "Quit Ombrel", then the check.
    const items = await chooseFromNotchMenu(app.webdriver, app.stage.display, ['Up', 'Up', 'Return'], {
      expected: 'ctx-check-update',
      shot: join(shotsFolder(), 'update-notch-menu.png'),
    })
    assert.deepEqual(items.slice(4), [
      'ctx-settings:Settings…',
      '-',
      'ctx-check-update:Check for Updates…',
      '-',
      'ctx-quit:Quit Ombrel',
    ])
    const fromNotch = await noticeReading('update-check', 'You’re up to date')
    await dismissNotice()
    await clickEntry(app.stage, ctx.item, ctx.menu, 'Check for Updates…')
    assert.equal(await noticeReading('update-check', 'You’re up to date'), fromNotch)
    assert.match(fromNotch, /This is the newest version of Ombrel\./)
    await dismissNotice()
  })

  it('"Check for Updates…" that installs nothing says so once, in the notch, with the newest release it saw', async () => {
    const manifest = '/good/latest.json'
    // The feed moves on: the running version signed again, a second later.
    const republish = async () => {
      await waitFor(() => Math.floor(Date.now() / 1000) > signedAt(ctx.current.manifest), {
        what: 'the next second',
      })
      ctx.moved = await ctx.releases.publish('good', { version: '2.3.0', archive: ctx.releaseFile })
      // Kept beside the executable once a check took it (a menu check now would join that one).
      const endpoint = ctx.releases.url(manifest)
      await waitFor(
        () => {
          const record = JSON.parse(readFileSync(join(dirname(ctx.binary), RECORD), 'utf8'))
          return record.feeds[endpoint]?.newest_release === signedAt(ctx.moved.manifest)
        },
        { what: 'a check of the moved feed' },
      )
    }
    const failed = () =>
      new RegExp(
        `Please try again later\\. Last checked \\d{1,2} \\w+ \\d{4}, \\d\\d:\\d\\d; newest release: ${releaseDay(ctx.moved.manifest)}\\.`,
      )
    const cases = [
      {
        arrange: () => {},
        title: 'You’re up to date',
        body: () =>
          `This is the newest version of Ombrel. Newest release: ${releaseDay(ctx.current.manifest)}.`,
      },
      {
        // A server frozen at (or replaying) the first manifest cannot pass for a quiet one.
        arrange: async () => {
          await republish()
          ctx.current.serveAgain()
        },
        title: 'Couldn’t check for updates',
        body: failed,
      },
      {
        arrange: () => ctx.releases.withdraw('good'),
        title: 'Couldn’t check for updates',
        body: failed,
      },
    ]
    for (const { arrange, title, body } of cases) {
      await arrange()
      await waitForMenu(app.stage, ctx.item, ctx.menu, ['Start Focus', ...CHECK], 'the check entry')
      // Twice in a row: the second click joins the first check, and one answer comes.
      await clickEntry(app.stage, ctx.item, ctx.menu, 'Check for Updates…')
      await clickEntry(app.stage, ctx.item, ctx.menu, 'Check for Updates…')
      const text = await noticeReading('update-check', title)
      const expected = body()
      if (typeof expected === 'string') assert.ok(text.includes(expected), text)
      else assert.match(text, expected)
      const kept = await app.webdriver.findElements(By.xpath('//button[normalize-space()="OK"]'))
      assert.equal(kept.length, 1)
    }
    assert.deepEqual(ctx.notifications.received, [])
  })

  it('installs 2.4.0 over the running executable and announces it once in the menu, the notch and a notification', async () => {
    await ctx.releases.publish('good', { version: '2.4.0', archive: ctx.releaseFile })
    await waitForMenu(app.stage, ctx.item, ctx.menu, ['Start Focus', ...READY], 'the update entry')
    assert.deepEqual(readFileSync(ctx.binary), ctx.release)
    assert.equal(statSync(ctx.binary).mode & 0o777, 0o755)

    const shown = await ctx.notifications.waitFor(TITLE)
    assert.deepEqual(
      shown.filter((n) => n.summary === TITLE).map((n) => n.body),
      [BODY],
    )

    const notice = await noticeReading('update', 'Ready to update')
    assert.match(notice, /Version 2\.4\.0 is ready\./)
  })

  it('a release whose archive does not match its signature leaves the executable and the menu as they were', async () => {
    // Checking every 2 s against a tampered archive.
    const dir = join(app.stage.root, 'update-bad')
    const binary = scratchCopy(dir)
    const original = readFileSync(binary)
    const release = join(dir, 'ombrel-2.4.0')
    writeFileSync(release, ctx.release, { mode: 0o755 })
    const { archivePath } = await ctx.releases.publish('bad', {
      version: '2.4.0',
      archive: release,
      tamper: true,
    })

    const { other, stage, item, Menu, notifications } = await ownProgram('bad', binary, '1,2')

    // The second download starts only after the first attempt has ended.
    await waitFor(() => ctx.releases.hits(archivePath) >= 2, {
      timeoutMs: 20000,
      what: 'two download attempts',
    })
    assert.deepEqual(readFileSync(binary), original)
    assert.deepEqual(await menuLabels(stage, item, Menu), ['Start Focus', ...CHECK])
    assert.deepEqual(notifications.received, [])
    await app.stage.registry.stopTree(other.pid)
  })

  it('"Check for Updates…" installs 2.4.0 and announces it only in the menu', async () => {
    // The periodic check waits an hour here: only the menu's check runs.
    const binary = scratchCopy(join(app.stage.root, 'update-menu'))
    const { other, stage, item, Menu, notifications } = await ownProgram('next', binary, '3600,3600')
    assert.equal(ctx.releases.hits(ctx.next.archivePath), 0)
    await clickEntry(stage, item, Menu, 'Check for Updates…')
    await waitForMenu(stage, item, Menu, ['Start Focus', ...READY], 'the update entry')
    assert.deepEqual(readFileSync(binary), ctx.release)
    assert.equal(ctx.releases.hits(ctx.next.archivePath), 1)
    assert.deepEqual(notifications.received, [])
    await app.stage.registry.stopTree(other.pid)
  })

  it('once 2.5.0 waits, neither it again nor a signed 2.4.0 is installed, and it is announced once', async () => {
    // Checking every 2 s.
    const dir = join(app.stage.root, 'update-roll')
    const binary = scratchCopy(dir)
    const release = join(dir, 'ombrel-2.5.0')
    const newer = await buildRelease(release, '2.5.0', join(dir, 'ran-2.5.0'))
    const { archivePath } = await ctx.releases.publish('roll', { version: '2.5.0', archive: release })
    const { other, stage, item, Menu, notifications } = await ownProgram('roll', binary, '1,2')
    const manifest = '/roll/latest.json'
    const checks = async (count) => {
      const from = ctx.releases.hits(manifest)
      await waitFor(() => ctx.releases.hits(manifest) >= from + count, {
        timeoutMs: 20000,
        what: `${count} more checks`,
      })
    }

    await waitForMenu(stage, item, Menu, ['Start Focus', ...ready('2.5.0')], 'the update entry')
    await checks(3)
    assert.equal(ctx.releases.hits(archivePath), 1)
    assert.deepEqual(
      notifications.received.map((n) => n.summary),
      [TITLE],
    )

    // A validly signed older release now heads the feed.
    const older = join(dir, 'ombrel-2.4.0')
    writeFileSync(older, ctx.release, { mode: 0o755 })
    const rollback = await ctx.releases.publish('roll', { version: '2.4.0', archive: older })
    await checks(3)
    assert.equal(ctx.releases.hits(rollback.archivePath), 0)
    assert.deepEqual(readFileSync(binary), newer)
    assert.deepEqual(await menuLabels(stage, item, Menu), ['Start Focus', ...ready('2.5.0')])
    assert.equal(notifications.received.length, 1)
    await app.stage.registry.stopTree(other.pid)
  })

  it('a second program still running 2.3.0 from the same file installs no 2.4.0 over the 2.5.0 another put there', async () => {
    const dir = join(app.stage.root, 'update-shared')
    const binary = scratchCopy(dir)
    const release = join(dir, 'ombrel-2.5.0')
    const newer = await buildRelease(release, '2.5.0', join(dir, 'ran-2.5.0'))
    await ctx.releases.publish('shared-new', { version: '2.5.0', archive: release })
    const older = join(dir, 'ombrel-2.4.0')
    writeFileSync(older, ctx.release, { mode: 0o755 })
    const rollback = await ctx.releases.publish('shared-old', { version: '2.4.0', archive: older })

    // The second starts first and checks only from its menu; then the first installs 2.5.0 over the
    // file both run.
    const second = await ownProgram('shared-old', binary, '3600,3600')
    const first = await ownProgram('shared-new', binary, '1,3600')
    await waitForMenu(first.stage, first.item, first.Menu, ['Start Focus', ...ready('2.5.0')], 'the update')
    assert.deepEqual(readFileSync(binary), newer)

    await clickEntry(second.stage, second.item, second.Menu, 'Check for Updates…')
    // Its restart too brings 2.5.0, and its menu says so.
    await waitForMenu(
      second.stage,
      second.item,
      second.Menu,
      ['Start Focus', ...ready('2.5.0')],
      'the update',
    )
    assert.equal(ctx.releases.hits(rollback.archivePath), 0)
    assert.deepEqual(readFileSync(binary), newer)
    await app.stage.registry.stopTree(first.other.pid)
    await app.stage.registry.stopTree(second.other.pid)
  })

  it('"Restart Now" restarts into the installed 2.4.0', async () => {
    assert.equal(existsSync(ctx.marker), false)
    await waitFor(
      async () => {
        if (existsSync(ctx.marker)) return true
        await app.webdriver
          .findElement(By.xpath('//button[normalize-space()="Restart Now"]'))
          .click()
          .catch(() => {})
        return false
      },
      { timeoutMs: 20000, intervalMs: 500, what: 'the new version to run' },
    )
    // Started as the old one was, in its place.
    assert.match(readFileSync(ctx.marker, 'utf8'), /^2\.4\.0 --automation/)
  })
})
