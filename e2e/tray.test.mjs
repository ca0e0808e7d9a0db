// The status item as a desktop panel sees it: registered with the session's StatusNotifierWatcher,
// its menu read and chosen over dbusmenu, following the session the page runs.
import assert from 'node:assert/strict'
import { existsSync, readFileSync } from 'node:fs'
import { join } from 'node:path'
import { before, describe, it } from 'node:test'
import { By } from 'selenium-webdriver'
import { startBus } from './harness/bus.mjs'
import { useApp } from './harness/fixture.mjs'
import { automationState, hostValue } from './harness/page.mjs'
import { waitFor, waitForLine } from './harness/procs.mjs'
import { xrun } from './harness/display.mjs'
import { appBinary, freshHome } from './harness/stage.mjs'
import { clickEntry, itemProperties, menuLayout, startTrayWatcher, waitForMenu } from './harness/tray.mjs'
import { activeWindow, findWindow, openHelperWindow, windowGeometry, windowsTitled } from './harness/x11.mjs'

// A panel's watcher is there before the program starts, as on a desktop.
const app = useApp({ beforeLaunch: startTrayWatcher })
// This build has no updater configured here, so the menu offers no update check.
const REST = ['-', 'Statistics…', 'Settings…', '-', 'Quit Ombrel']
const ctx = {}

const statusIs = (status) =>
  waitFor(async () => (await automationState(app.webdriver)).trayStatus === status, {
    what: `the status "${status}"`,
  })

const button = (text) => app.webdriver.findElement(By.xpath(`//button[normalize-space()="${text}"]`))

describe('status item', () => {
  before(async () => {
    ctx.watcher = app.prepared
    ctx.item = await ctx.watcher.waitForItem()
    ctx.props = await itemProperties(app.stage, ctx.item)
    ctx.menu = ctx.props.Menu
  })

  it('registers as "main-tray" titled Ombrel with its symbolic icon and offers the idle menu', async () => {
    const { Id, Title, Status, IconName, IconThemePath } = ctx.props
    assert.deepEqual(
      { Id, Title, Status, IconName },
      {
        Id: 'main-tray',
        Title: 'Ombrel',
        Status: 'Active',
        IconName: 'ombrel-tray-symbolic',
      },
    )
    const icon = join(IconThemePath, `${IconName}.svg`)
    assert.ok(existsSync(icon), `no icon at ${icon}`)
    assert.match(readFileSync(icon, 'utf8'), /^<svg [^>]*viewBox="0 0 40 32"/)

    const layout = await menuLayout(app.stage, ctx.item, ctx.menu)
    assert.deepEqual(
      layout.map((e) => (e.type === 'separator' ? '-' : e.label)),
      ['Start Focus', ...REST],
    )
    assert.ok(layout.every((e) => e.enabled && e.visible))
  })

  it('runs a session from the menu: Start Focus opens the composer, Pause, Resume and Complete Session reach the timer', async () => {
    const before = await automationState(app.webdriver)
    assert.equal(before.zone.width, 254)
    await clickEntry(app.stage, ctx.item, ctx.menu, 'Start Focus')
    await waitFor(async () => (await automationState(app.webdriver)).zone.width === 440, {
      what: 'the composer to open',
    })
    // Opening the composer starts nothing.
    assert.equal((await automationState(app.webdriver)).trayStatus, before.trayStatus)

    // The card is still arriving: its field and button take input once it has settled, and a click
    // on a card still in motion can miss. Clicks are repeated until the page reports the session.
    const field = () =>
      app.webdriver.findElement(By.css('input[placeholder="What are you focusing on today?"]'))
    await waitFor(
      async () => {
        await field().sendKeys('Tray journey')
        return true
      },
      { what: 'the task field to take text' },
    )
    assert.equal(await field().getAttribute('value'), 'Tray journey')
    await waitFor(
      async () => {
        if ((await automationState(app.webdriver)).trayStatus === 'running') return true
        await button('Start Focus')
          .click()
          .catch(() => {})
        return false
      },
      { intervalMs: 500, what: 'the session to start' },
    )
    await waitForMenu(app.stage, ctx.item, ctx.menu, ['Pause', 'Complete Session', ...REST])

    await clickEntry(app.stage, ctx.item, ctx.menu, 'Pause')
    await statusIs('paused')
    await waitForMenu(app.stage, ctx.item, ctx.menu, ['Resume', 'Complete Session', ...REST])

    await clickEntry(app.stage, ctx.item, ctx.menu, 'Resume')
    await statusIs('running')
    await waitForMenu(app.stage, ctx.item, ctx.menu, ['Pause', 'Complete Session', ...REST])

    await clickEntry(app.stage, ctx.item, ctx.menu, 'Complete Session')
    await statusIs('completed')
    await waitForMenu(app.stage, ctx.item, ctx.menu, REST, 'the completed menu')
  })

  it('shows the title the page sets beside the icon, and removes it again', async () => {
    const label = async () => (await itemProperties(app.stage, ctx.item)).XAyatanaLabel
    assert.equal(await hostValue(app.webdriver, 'set_tray_title', { text: '25:00' }), null)
    await waitFor(async () => (await label()) === '25:00', { what: 'the label 25:00' })
    assert.equal(await hostValue(app.webdriver, 'set_tray_title', { text: '' }), null)
    await waitFor(async () => (await label()) === '', { what: 'no label' })
  })

  it('Statistics… chosen twice leaves one statistics window of 520 × 460; closed, the next choice opens a fresh one', async () => {
    const { webdriver, appPid } = app
    const { display } = app.stage
    const main = await webdriver.getWindowHandle()
    await clickEntry(app.stage, ctx.item, ctx.menu, 'Statistics…')
    const first = await findWindow(display, appPid, 'Statistics')
    const placed = await windowGeometry(display, first)
    assert.deepEqual([placed.width, placed.height, placed.mapped], [520, 460, true])

    // Chosen again with another window in front: the same window comes forward, no second one.
    const other = await openHelperWindow(app.stage, { x: 40, y: 600, width: 100, height: 100 })
    await xrun(display, 'xdotool', ['windowactivate', '--sync', String(other.id)])
    await clickEntry(app.stage, ctx.item, ctx.menu, 'Statistics…')
    await waitFor(async () => (await activeWindow(display)) === first, {
      what: 'the statistics window to come forward',
    })
    assert.deepEqual(await windowsTitled(display, appPid, 'Statistics'), [first])

    // Closed as its close button does; the next choice makes a fresh window.
    const statistics = await waitFor(
      async () => (await webdriver.getAllWindowHandles()).find((handle) => handle !== main),
      { what: 'the statistics page to reach the driver' },
    )
    await webdriver.switchTo().window(statistics)
    await webdriver.close()
    await webdriver.switchTo().window(main)
    await waitFor(async () => (await windowsTitled(display, appPid, 'Statistics')).length === 0, {
      what: 'the closed statistics window to be destroyed',
    })
    await clickEntry(app.stage, ctx.item, ctx.menu, 'Statistics…')
    const second = await findWindow(display, appPid, 'Statistics')
    assert.notEqual(second, first)
  })

  it('Quit Ombrel ends the program with exit code 0', async () => {
    // A program of its own, on a session bus of its own (on the journey's bus it would hand over to
    // the running one and exit at once), so the journey's app stays up for the fixture.
    const { env, dirs } = freshHome(app.stage, 'home-quit')
    const bus = await startBus(app.stage.registry, dirs.runtime)
    const stage = { ...app.stage, env: { ...env, DBUS_SESSION_BUS_ADDRESS: bus.address } }
    const watcher = await startTrayWatcher(stage)
    const other = app.stage.registry.spawn('ombrel (quit)', appBinary(), ['--report-ready'], {
      env: stage.env,
    })
    await waitForLine(other, other.stdout, /^ready$/, 30000, 'the second program to load')
    const item = await watcher.waitForItem()
    const { Menu } = await itemProperties(stage, item)
    // The program may end before it answers the click; a panel does not wait for the answer.
    await clickEntry(stage, item, Menu, 'Quit Ombrel').catch((error) => {
      if (!/NoReply/.test(error.message)) throw error
    })
    const ended = await Promise.race([
      other.exited,
      new Promise((resolve) => setTimeout(() => resolve('still running'), 10000)),
    ])
    assert.deepEqual(ended, { code: 0, sig: null }, other.stderrText)
  })
})
