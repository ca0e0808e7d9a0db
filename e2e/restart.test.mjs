// "Restart to Update", from the status item and, once the notch's notice of the update is dismissed, from
// the notch's right-click menu (where no status item shows, the one way left): the windows hear
// "app:restarting", the writes a page queues on hearing it land in the database, and only then does the
// installed version start.
import assert from 'node:assert/strict'
import { existsSync, readFileSync } from 'node:fs'
import { join } from 'node:path'
import { after, describe, it } from 'node:test'
import { By } from 'selenium-webdriver'
import { databaseFile, readRows } from './harness/database.mjs'
import { useApp } from './harness/fixture.mjs'
import { clickOnceReachable } from './harness/page.mjs'
import { chooseFromNotchMenu } from './harness/pageMenu.mjs'
import { waitFor } from './harness/procs.mjs'
import {
  buildRelease,
  idleMenu,
  scratchCopy,
  startReleaseServer,
  updaterEnv,
} from './harness/releaseServer.mjs'
import { shotsFolder } from './harness/screen.mjs'
import { clickEntry, itemProperties, startTrayWatcher, waitForMenu } from './harness/tray.mjs'

const READY = idleMenu('Restart to Update to 2.4.0')

/** An app whose periodic check installs 2.4.0 a second after start; 2.4.0 leaves a mark when it runs. */
function appWithUpdate(name) {
  const ctx = {}
  const app = useApp({
    async beforeLaunch(stage) {
      const dir = join(stage.root, name)
      ctx.releases = await startReleaseServer(join(dir, 'server'))
      ctx.marker = join(dir, 'ran-2.4.0')
      const release = join(dir, 'ombrel-2.4.0')
      await buildRelease(release, '2.4.0', ctx.marker)
      await ctx.releases.publish('feed', { version: '2.4.0', archive: release })
      ctx.binary = scratchCopy(join(dir, 'installed'))
      Object.assign(stage.env, updaterEnv(ctx.releases, 'feed', '1,3600'))
      return startTrayWatcher(stage)
    },
    binaryFrom: () => ctx.binary,
  })
  after(() => ctx.releases?.stop())
  return { app, ctx }
}

// Stands in for a window that saves on its way out: on "app:restarting" it writes one key, and a
// second once the first has been answered.
const LISTEN = `
  const shell = window.__ombrelShell
  const bridge = window.__ombrelBridge
  const emit = shell.emit.bind(shell)
  shell.emit = (name, payload) => {
    if (name === 'app:restarting') {
      bridge.db.setSetting('e2eHeard', 'restarting').then(() => bridge.db.setSetting('e2eQueued', 'landed'))
    }
    return emit(name, payload)
  }
`

async function restartedIntoTheUpdate({ app, ctx }) {
  await waitFor(() => existsSync(ctx.marker), { timeoutMs: 20000, what: 'the new version to run' })
  // Started as the old one was, in its place.
  assert.match(readFileSync(ctx.marker, 'utf8'), /^2\.4\.0 --automation/)
  const rows = await readRows(
    databaseFile(app.stage.dirs),
    "SELECT key, value FROM settings WHERE key LIKE 'e2e%' ORDER BY key",
  )
  assert.deepEqual(rows, [
    { key: 'e2eHeard', value: 'restarting' },
    { key: 'e2eQueued', value: 'landed' },
  ])
}

describe('from the status item', () => {
  const updated = appWithUpdate('restart-tray')
  const { app } = updated

  it('"Restart to Update" tells the windows, lets their queued writes land, then runs 2.4.0', async () => {
    const item = await app.prepared.waitForItem()
    const { Menu } = await itemProperties(app.stage, item)
    await waitForMenu(app.stage, item, Menu, READY, 'the update entry')
    await app.webdriver.executeScript(LISTEN)

    await clickEntry(app.stage, item, Menu, 'Restart to Update to 2.4.0')
    await restartedIntoTheUpdate(updated)
  })
})

describe("from the notch's menu", () => {
  const updated = appWithUpdate('restart-notch')
  const { app } = updated

  it('once the notice is dismissed, "Restart to Update to 2.4.0" does as the status item\'s entry', async () => {
    const later = By.xpath('//*[@data-notice="update"]//button[normalize-space()="Later"]')
    await waitFor(async () => (await app.webdriver.findElements(later)).length === 1, {
      timeoutMs: 20000,
      what: 'the notice of the installed update',
    })
    await clickOnceReachable(app.webdriver, later, "the notice's Later")
    await waitFor(async () => (await app.webdriver.findElements(By.css('[data-notice]'))).length === 0, {
      what: 'the notice to go',
    })
    await app.webdriver.executeScript(LISTEN)

    // The menu answers and the page asks for the restart at once: nothing is read back from a page on
    // its way out.
    const items = await chooseFromNotchMenu(app.webdriver, app.stage.display, ['Up', 'Up', 'Return'], {
      shot: join(shotsFolder(), 'restart-notch-menu.png'),
    })
    assert.deepEqual(items.slice(4), [
      'ctx-settings:Settings…',
      '-',
      'ctx-update:Restart to Update to 2.4.0',
      '-',
      'ctx-quit:Quit Ombrel',
    ])
    await restartedIntoTheUpdate(updated)
  })
})
