// Signed in-place updates against a release server of the test's own (its CA, its key): a newer
// release is downloaded, verified and installed over the running executable, announced in the menu,
// the notch and a notification, and runs after "Restart Now"; a bad signature changes nothing.
// The program runs from a scratch copy, since an update replaces the file it runs from.
import assert from 'node:assert/strict'
import {
  chmodSync,
  copyFileSync,
  existsSync,
  mkdirSync,
  readFileSync,
  statSync,
  writeFileSync,
} from 'node:fs'
import { join } from 'node:path'
import { after, before, describe, it } from 'node:test'
import { By } from 'selenium-webdriver'
import { startBus } from './harness/bus.mjs'
import { useApp } from './harness/fixture.mjs'
import { startNotificationServer } from './harness/notifications.mjs'
import { waitFor, waitForLine } from './harness/procs.mjs'
import { startReleaseServer } from './harness/releaseServer.mjs'
import { appBinary, freshHome } from './harness/stage.mjs'
import { clickEntry, itemProperties, menuLabels, startTrayWatcher, waitForMenu } from './harness/tray.mjs'

const REST = ['-', 'Statistics…', 'Settings…', '-']
const CHECK = [...REST, 'Check for Updates…', '-', 'Quit Ombrel']
const READY = [...REST, 'Restart to Update to 2.4.0', '-', 'Quit Ombrel']
const BODY = 'Version 2.4.0 installs when you quit — or restart now from the menu bar.'

/** A scratch copy of the built program, in a folder of its own that the update may write. */
function scratchCopy(dir) {
  mkdirSync(dir, { recursive: true })
  const binary = join(dir, 'ombrel')
  copyFileSync(appBinary(), binary)
  chmodSync(binary, 0o755)
  return binary
}

/** The updater's test settings: this server, its key and CA, and short waits ("first,period" seconds). */
const updaterEnv = (releases, folder, waits) => ({
  OMBREL_TEST_UPDATE_ENDPOINT: releases.url(`/${folder}/latest.json`),
  OMBREL_TEST_UPDATE_KEY: releases.publicKey,
  OMBREL_TEST_UPDATE_CA: releases.caFile,
  OMBREL_TEST_UPDATE_WAITS: waits,
})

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
    // Version 2.4.0 stands in as a script that leaves a mark when it runs.
    ctx.marker = join(dir, 'ran-2.4.0')
    const release = join(dir, 'ombrel-2.4.0')
    writeFileSync(release, `#!/bin/sh\necho "2.4.0 $*" > '${ctx.marker}'\n`, { mode: 0o755 })
    ctx.release = readFileSync(release)
    ctx.published = await ctx.releases.publish('good', { version: '2.4.0', archive: release })
    ctx.binary = scratchCopy(join(dir, 'installed'))
    // Long enough for the page to listen before the first check.
    Object.assign(stage.env, updaterEnv(ctx.releases, 'good', '5,3600'))
    const watcher = await startTrayWatcher(stage)
    ctx.notifications = await startNotificationServer(stage)
    return watcher
  },
  binaryFrom: () => ctx.binary,
})
after(() => ctx.releases?.stop())

describe('signed updates', () => {
  before(async () => {
    ctx.item = await app.prepared.waitForItem()
    ctx.menu = (await itemProperties(app.stage, ctx.item)).Menu
  })

  it('the release tool signs for the version and describes this target', () => {
    const { manifest } = ctx.published
    assert.equal(manifest.version, '2.4.0')
    const targets = Object.keys(manifest.platforms)
    assert.equal(targets.length, 1)
    assert.match(targets[0], /^linux-/)
    const signature = Buffer.from(manifest.platforms[targets[0]].signature, 'base64').toString('utf8')
    assert.match(
      signature.split('\n')[2],
      /^trusted comment: timestamp:\d+ file:ombrel-2\.4\.0 version:2\.4\.0$/,
    )
  })

  it('installs 2.4.0 over the running executable and announces it in the menu, the notch and a notification', async () => {
    await waitForMenu(app.stage, ctx.item, ctx.menu, ['Start Focus', ...READY], 'the update entry')
    assert.deepEqual(readFileSync(ctx.binary), ctx.release)
    assert.equal(statSync(ctx.binary).mode & 0o777, 0o755)

    const shown = await ctx.notifications.waitFor('Ombrel is ready to update')
    assert.deepEqual(
      shown.filter((n) => n.summary === 'Ombrel is ready to update').map((n) => n.body),
      [BODY],
    )

    const notice = await waitFor(
      async () => {
        const cards = await app.webdriver.findElements(By.css('[data-notice="update"]'))
        return cards.length === 1 && (await cards[0].getText())
      },
      { timeoutMs: 15000, what: 'the update notice in the notch' },
    )
    assert.match(notice, /Ready to update/)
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
    const { other, stage, item, Menu, notifications } = await ownProgram('good', binary, '3600,3600')
    assert.equal(ctx.releases.hits(ctx.published.archivePath), 1)
    await clickEntry(stage, item, Menu, 'Check for Updates…')
    await waitForMenu(stage, item, Menu, ['Start Focus', ...READY], 'the update entry')
    assert.deepEqual(readFileSync(binary), ctx.release)
    assert.equal(ctx.releases.hits(ctx.published.archivePath), 2)
    assert.deepEqual(notifications.received, [])
    await app.stage.registry.stopTree(other.pid)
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
