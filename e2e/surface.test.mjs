// The notch as a new user meets it: hover, open the composer, start a session, watch it count down,
// open the running card and finish it. A screenshot of the screen (compositor
// on) is saved at each state into $OMBREL_SHOTS (default: a folder in the system's temp folder).
import assert from 'node:assert/strict'
import { join } from 'node:path'
import { afterEach, before, describe, it } from 'node:test'
import { setTimeout as sleep } from 'node:timers/promises'
import { By, Key } from 'selenium-webdriver'
import { databaseFile, readRows } from './harness/database.mjs'
import { useApp } from './harness/fixture.mjs'
import {
  keys,
  menuChose as choseFromMenu,
  menuClosed,
  menuOpen,
  menusAsked,
  recordCommands as recordPageCommands,
  recorded,
  rightClick,
} from './harness/pageMenu.mjs'
import { clickHere, menuWindows, movers } from './harness/notch.mjs'
import { automationState, hostValue } from './harness/page.mjs'
import { waitFor } from './harness/procs.mjs'
import { pixelAt, screenshot, shotsFolder, twoFrames, watchDarkPoints } from './harness/screen.mjs'

// Each part of the journey runs on an app of its own, so a failure in one cannot leave the next in a state
// it did not expect; `app` is the one of the part running now.
let app
function useOwnApp() {
  const own = useApp()
  before(() => {
    app = own
  })
}
const shots = shotsFolder()

// The 1512-point screen centres the notch at x 756.
const IN_NOTCH = { x: 756, y: 20 }
const AWAY = { x: 200, y: 700 }
const NEAR = { x: 300, y: 600 }

const zoneIs = (width, height, timeoutMs = 5000) =>
  waitFor(
    async () => {
      const { zone } = await automationState(app.webdriver)
      return zone.width === width && zone.height === height && zone
    },
    { timeoutMs, intervalMs: 50, what: `the zone to become ${width} × ${height}` },
  )

async function shoot(name) {
  await twoFrames(app.webdriver)
  // Let the springs and reveals settle first.
  await sleep(900)
  await screenshot(app.stage.display, join(shots, `${name}.png`))
}

const button = (text) => app.webdriver.findElement(By.xpath(`//button[normalize-space()="${text}"]`))
const text = (selector) => app.webdriver.findElement(By.css(selector)).getText()

// GTK places the menu's corner at the pointer. The menu must be the one the page asked for (WebKit's own
// would look the same from outside).
let menusSoFar = 0
async function menuShown(display, at = IN_NOTCH) {
  menusSoFar += 1
  try {
    return await menuOpen(app.webdriver, display, menusSoFar, at)
  } catch (error) {
    await screenshot(display, join(shots, `menu-${menusSoFar}-missing.png`))
    const asked = (await menusAsked(app.webdriver)).length
    throw new Error(
      `${error.message}; the page asked for ${asked}; menus: ${JSON.stringify(await menuWindows(display))}`,
      { cause: error },
    )
  }
}

async function recordCommands() {
  menusSoFar = 0
  await recordPageCommands(app.webdriver)
}
const commands = (name) => recorded(app.webdriver, name)

/** Whether each menu shown since recording began offered "Restart Last Session". */
const restartOffered = async () =>
  (await commands('shell:popup_menu.show')).map(
    ({ items }) => items.filter((i) => i.id === 'ctx-restart').map((i) => i.enabled)[0],
  )

const menuChose = (expected) => choseFromMenu(app.webdriver, expected)

// The notch's body is black (a card's sheen lifts it a few levels); the desktop behind is grey.
async function notchDrawn(name) {
  await twoFrames(app.webdriver)
  const path = await screenshot(app.stage.display, join(shots, `${name}.png`))
  const [r, g, b] = await pixelAt(path, 756, 3)
  return r < 40 && g < 40 && b < 40
}

const trayCommand = (payload) => hostValue(app.webdriver, 'shell:emit', { event: 'tray:command', payload })

/** Starts a session of `task` for `minutes` from the composer the status item opens; waits for it to fold. */
async function startSession(task, minutes) {
  const { display } = app.stage
  await movers.warp(display, AWAY)
  await trayCommand('start')
  const field = await waitFor(
    async () =>
      (await app.webdriver.findElements(By.css('input[placeholder="What are you focusing on today?"]')))[0],
    { what: 'the composer' },
  )
  await field.sendKeys(task)
  // The composer the status item opens takes the keyboard as it appears; a click sent in that very moment
  // can be lost, so the pill is clicked until it is chosen.
  await waitFor(
    async () => {
      const pill = await button(String(minutes))
      if ((await pill.getAttribute('aria-checked')) === 'true') return true
      await pill.click()
      return false
    },
    { what: `the ${minutes} minutes pill to be chosen` },
  )
  // On a loaded machine the card may still be revealing itself: WebDriver refuses a button it cannot yet
  // hit, so the click is tried again (waitFor retries on the refusal) until the session runs.
  await waitFor(
    async () => {
      if ((await automationState(app.webdriver)).trayStatus === 'running') return true
      await button('Start Focus').click()
      return false
    },
    { intervalMs: 500, what: 'the session to start' },
  )
  await zoneIs(310, 38, 6000)
}

/** Back to the collapsed idle notch: no menu, no card, no session. */
async function backToIdle() {
  const { display } = app.stage
  if ((await menuWindows(display)).length > 0) await keys(display, 'Escape')
  await movers.warp(display, AWAY)
  const { trayStatus } = await automationState(app.webdriver)
  if (trayStatus === 'running' || trayStatus === 'paused') await trayCommand('complete')
  if (trayStatus !== 'idle') {
    await waitFor(
      async () =>
        (
          await app.webdriver.findElements(
            By.xpath('//button[normalize-space()="Nice"] | //*[text()="Nice work."]'),
          )
        ).length > 0,
      { what: 'the completion card' },
    ).catch(() => {})
    await app.webdriver.actions().sendKeys(Key.ESCAPE).perform()
  }
  await zoneIs(254, 38, 8000)
}

describe('notch surface', () => {
  useOwnApp()
  it('a first session from hover to the completion card, recorded in the database', async () => {
    const { display } = app.stage
    await movers.warp(display, AWAY)
    await zoneIs(254, 38)
    await sleep(1200) // the first-run hint fades in after 1 s
    await shoot('1-collapsed-idle-hint')

    await movers.xtest(display, IN_NOTCH)
    await zoneIs(270, 38)
    await shoot('2-hover')

    await clickHere(display, 1) // the left button: the middle one reaches the page without opening the card
    const prepare = await waitFor(
      async () => {
        const { zone } = await automationState(app.webdriver)
        return zone.width === 440 && zone
      },
      { what: 'the composer to open' },
    )
    assert.ok(prepare.height > 300 && prepare.height < 520, `composer height ${prepare.height}`)
    await shoot('3-composer-empty')

    const field = app.webdriver.findElement(By.css('input[placeholder="What are you focusing on today?"]'))
    await field.sendKeys('Write report')
    await button('45').click()
    await shoot('4-composer-filled')

    // Through the fold and the window's shrink a second later, the top of the notch never goes
    // empty (a resized web view has no frame to show until its page renders again), even when the page
    // is busy just then, as on a loaded machine: it is kept from rendering from 2.9 s to 3.6 s after
    // the start, across the shrink.
    await app.webdriver.executeScript(`
      setTimeout(() => {
        const until = performance.now() + 700;
        while (performance.now() < until);
      }, 2900);
    `)
    const watched = watchDarkPoints(display, 5000, [
      { x: 756, y: 3 },
      { x: 606, y: 10 },
    ])
    const started = Date.now()
    await button('Start Focus').click()
    await movers.warp(display, AWAY)
    await zoneIs(310, 38, 6000)
    const folded = Date.now() - started
    assert.ok(folded >= 1900 && folded < 4000, `the card folded ${folded} ms after the start`)
    const { lapses, samples } = await watched
    assert.ok(samples > 200, `only ${samples} samples of the screen`)
    assert.deepEqual(lapses, [], 'the notch was not drawn for a moment')
    const countdown = await text('[data-collapsed] [role="timer"]')
    assert.match(countdown, /^4[45]:\d\d$/)
    await shoot('5-collapsed-running')

    await movers.xtest(display, IN_NOTCH)
    await waitFor(async () => (await automationState(app.webdriver)).zone.width === 440, {
      what: 'the running card to open',
    })
    assert.match(
      await app.webdriver
        .findElement(By.css('[data-card="expanded-session"] svg[role="timer"]'))
        .getAttribute('aria-label'),
      /^4[45]:\d\d$/,
    )
    await shoot('6-running-card')

    await button('Pause').click()
    await waitFor(
      async () => (await app.webdriver.findElements(By.xpath('//*[text()="Paused"]'))).length === 1,
      { what: '"Paused"' },
    )
    await shoot('7-paused-card')

    await button('Resume').click()
    await button('Complete session').click()
    await waitFor(
      async () => (await app.webdriver.findElements(By.xpath('//*[text()="Nice work."]'))).length === 1,
      {
        what: 'the completion card',
      },
    )
    await shoot('8-completion-card')

    const rows = await waitFor(
      async () => {
        const found = await readRows(
          databaseFile(app.stage.dirs),
          'SELECT task, duration_minutes FROM sessions',
        )
        return found.length > 0 && found
      },
      { what: 'the session row' },
    )
    assert.deepEqual(rows, [{ task: 'Write report', duration_minutes: 45 }])

    await app.webdriver.actions().sendKeys(Key.ESCAPE).perform()
    await movers.warp(display, AWAY)
    await zoneIs(254, 38)
  })
})

describe("the notch's own menu", () => {
  useOwnApp()
  afterEach(backToIdle)
  it('right click opens a native menu whose choices act, judged as it opens; Escape leaves the notch in place', async () => {
    const { display } = app.stage
    // A session is over: idle, with "Write report" as the last task.
    await startSession('Write report', 45)
    await backToIdle()
    await recordCommands()
    // A mouse-like move out and back in, so the hover watcher sees the pointer cross.
    await movers.xtest(display, NEAR)
    await movers.xtest(display, IN_NOTCH)
    await zoneIs(270, 38)

    await rightClick(display)
    await menuShown(display)
    assert.ok(await notchDrawn('9-context-menu'), 'the notch is drawn under its menu')
    await keys(display, 'Down', 'Return')
    await menuChose('ctx-start')
    await menuClosed(display)
    await waitFor(async () => (await automationState(app.webdriver)).zone.width === 440, {
      what: 'the composer to open',
    })
    await app.webdriver.actions().sendKeys(Key.ESCAPE).perform()
    await zoneIs(254, 38) // collapsed to idle; the pointer has not crossed, so no hover yet

    // Idle with a last task: "Restart Last Session" is enabled, so the second item down is it.
    await rightClick(display)
    await menuShown(display)
    // Off the notch before choosing: a hover reported once the menu lets go of the pointer would open
    // the running card and, by design, cancel the pending collapse and its focus hand-back.
    await movers.xtest(display, NEAR)
    await keys(display, 'Down', 'Down', 'Return')
    await menuChose('ctx-restart')
    await menuClosed(display)
    await zoneIs(310, 38) // running, collapsed
    // The start's own 2 s delay (collapse, hand focus back) is over before the card is opened again.
    await waitFor(async () => (await commands('release_focus')).length > 0, {
      timeoutMs: 10000,
      what: 'the focus hand-back',
    }).catch(async (error) => {
      const log = await app.webdriver.executeScript(
        'return [Math.round(performance.now()), window.__e2eCommands.filter((m) => m.cmd !== "shell:automation.state").map((m) => m.at + " " + m.cmd + " " + JSON.stringify(m.args).slice(0, 60))]',
      )
      throw new Error(`${error.message}; at ${log[0]} the page had asked: ${log[1].join(' | ')}`, {
        cause: error,
      })
    })
    assert.match(await text('[data-collapsed] [role="timer"]'), /^4[45]:\d\d$/)

    // A menu over the open running card: the menu's keyboard grab is not the window losing focus.
    await movers.xtest(display, NEAR)
    await movers.xtest(display, IN_NOTCH)
    await waitFor(async () => (await automationState(app.webdriver)).zone.width === 440, {
      what: 'the running card to open',
    })
    await rightClick(display)
    await menuShown(display)
    await keys(display, 'Escape')
    await menuChose(null)
    await menuClosed(display)
    await sleep(300)
    assert.equal((await automationState(app.webdriver)).zone.width, 440, 'the card stays open')
    assert.ok(await notchDrawn('10-after-menu-escape'), 'the notch is still drawn')
    assert.deepEqual(await restartOffered(), [true, true, false])
    // A build without an updater has no update entries to offer.
    assert.deepEqual((await menusAsked(app.webdriver))[0], [
      'ctx-start:Start Focus',
      'ctx-restart:Restart Last Session',
      '-',
      'ctx-stats:Statistics…',
      'ctx-settings:Settings…',
      '-',
      'ctx-quit:Quit Ombrel',
    ])
  })
  it('while a session runs, keyboard navigation in the menu passes over a disabled entry', async () => {
    const { display } = app.stage
    await startSession('Read the draft', 25)
    await recordCommands()
    await movers.xtest(display, NEAR)
    await movers.xtest(display, IN_NOTCH)
    await waitFor(async () => (await automationState(app.webdriver)).zone.width === 440, {
      what: 'the running card to open',
    })
    // While it runs "Restart Last Session" is disabled: keyboard navigation passes over it to "Statistics…".
    await rightClick(display)
    await menuShown(display)
    await keys(display, 'Down', 'Down', 'Return')
    await menuChose('ctx-stats')
    await menuClosed(display)
    assert.deepEqual(await commands('open_secondary'), [{ kind: 'statistics' }])
    assert.deepEqual(await restartOffered(), [false])
  })
})
