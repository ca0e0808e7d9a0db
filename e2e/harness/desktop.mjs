// The notch under a desktop's window manager while another application has the keyboard: a click on the notch
// where it shows opens the composer and what the user types next goes into it; its right click opens its
// menu; `ombrel --command start` does the same from outside, and the keyboard goes back to the other
// application once the composer closes. One test file per desktop (desktop.*.test.mjs), each on its own
// stage; on a desktop whose panel holds the top of the screen, the notch hangs right below the panel.
import assert from 'node:assert/strict'
import { execFile } from 'node:child_process'
import { join } from 'node:path'
import { after, describe, it } from 'node:test'
import { setTimeout as sleep } from 'node:timers/promises'
import { By } from 'selenium-webdriver'
import { inPage } from './database.mjs'
import { xrun } from './display.mjs'
import { useApp } from './fixture.mjs'
import { activeWindow, menuWindows, movers, overlayStatesComeBack } from './notch.mjs'
import { clickOnceReachable, hostValue, zoneWidthBecomes as zoneWidthBecomesIn } from './page.mjs'
import { chooseFromNotchMenu } from './pageMenu.mjs'
import { startPlasmaPanel } from './plasmaPanel.mjs'
import { waitFor } from './procs.mjs'
import { runningVersion, scratchCopy, startReleaseServer, updaterEnv } from './releaseServer.mjs'
import { screenshot, shotsFolder, twoFrames } from './screen.mjs'
import { appBinary } from './stage.mjs'
import { findWindow, openHelperWindow, stackingOrder, windowGeometry, workAreaTop } from './x11.mjs'
import { startXfcePanel } from './xfcePanel.mjs'

const AWAY = { x: 200, y: 700 }

// Panels a stage may start before the app, along the top edge.
const PANELS = {
  plasma: startPlasmaPanel,
  xfce: (stage) => startXfcePanel(stage),
}

/**
 * Registers the journeys on a stage run by `windowManager` (a name display.mjs knows), with its compositor
 * unless `withCompositor` is false, and `panel` (a name above) along the top of the screen when given.
 * `name` names the stage in titles and screenshots. With `updates`, the program has an updater whose feed
 * offers only the running version, and the status item's "Check for Updates…" is looked for in the notch's
 * menu (a desktop without a tray has no other).
 */
export function desktopJourneys(
  windowManager,
  {
    panel,
    updates = false,
    withCompositor = true,
    name = `${panel ? `${windowManager}+${panel}` : windowManager}${withCompositor ? '' : ' without a compositor'}`,
  } = {},
) {
  describe(`under ${name}`, () => {
    const feed = {}
    const app = useApp({
      stage: { windowManager, withCompositor },
      beforeLaunch: async (stage) => {
        if (panel) await PANELS[panel](stage)
        if (updates) {
          const dir = join(stage.root, 'update')
          feed.releases = await startReleaseServer(join(dir, 'server'))
          // Any executable stands in: the feed's version is the running one, so nothing is downloaded.
          await feed.releases.publish('feed', { version: runningVersion(), archive: appBinary() })
          // The periodic check waits an hour: only the menu's check runs.
          Object.assign(stage.env, updaterEnv(feed.releases, 'feed', '3600,3600'))
          feed.binary = scratchCopy(join(dir, 'installed'))
        }
        return { reservedTop: await workAreaTop(stage.display) }
      },
      binaryFrom: () => feed.binary,
    })
    after(() => feed.releases?.stop())
    const scene = {}
    // Where a person sees the notch: the middle of the window's top edge, a little down.
    const inNotch = async () => {
      scene.notch ??= await findWindow(app.stage.display, app.appPid, 'Ombrel')
      const at = await windowGeometry(app.stage.display, scene.notch)
      return { x: at.x + at.width / 2, y: at.y + 20 }
    }
    const shoot = async (what) => {
      await twoFrames(app.webdriver)
      return screenshot(app.stage.display, join(shotsFolder(), `desktop-${name}-${what}.png`))
    }

    const timerState = () => inPage(app.webdriver, 'return window.__ombrelTimer.getState()')
    const zoneWidthBecomes = (width, what) =>
      zoneWidthBecomesIn(app.webdriver, width, what, { timeoutMs: 8000 }).catch(async (error) => {
        const pointer = await xrun(app.stage.display, 'xdotool', ['getmouselocation'])
        throw new Error(`${error.message} (pointer ${pointer.trim()})`, { cause: error })
      })
    const activeBecomes = (id, what) =>
      waitFor(async () => (await activeWindow(app.stage.display)) === id, { timeoutMs: 8000, what })
    // What a person types: key events from the keyboard device, to whichever window has the keyboard.
    const type = async (text) => {
      await xrun(app.stage.display, 'xdotool', ['type', '--delay', '30', text])
    }
    const key = (name) => xrun(app.stage.display, 'xdotool', ['key', name])

    async function helperInFront() {
      const { display } = app.stage
      scene.notch ??= await findWindow(display, app.appPid, 'Ombrel')
      scene.helper ??= await openHelperWindow(app.stage, { x: 40, y: 620, width: 400, height: 300 })
      await movers.xtest(display, AWAY)
      await xrun(display, 'xdotool', ['windowactivate', '--sync', String(scene.helper.id)])
      await activeBecomes(scene.helper.id, 'the other application to have the keyboard')
    }

    async function startsTyped(title) {
      const typedBefore = scene.helper.keys().length
      await type(title)
      await key('Return')
      const state = await waitFor(
        async () => {
          const now = await timerState()
          return now.status === 'running' && now
        },
        { timeoutMs: 8000, what: `a session started from the typed title "${title}"` },
      )
      assert.equal(state.task, title)
      assert.deepEqual(scene.helper.keys().slice(typedBefore), [], 'the other application must get no key')
      // The started card folds after 2 s and hands the keyboard back.
      await activeBecomes(scene.helper.id, 'the keyboard back with the other application')
      // Back to idle for the next case: the completion card, dismissed as its Escape key does.
      await inPage(app.webdriver, 'window.__ombrelTimer.complete()')
      await zoneWidthBecomes(440, 'the completion card')
      await inPage(
        app.webdriver,
        "document.body.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }))",
      )
      await zoneWidthBecomes(254, 'the notch to fold once the session is dismissed')
    }

    it('hangs the notch right below whatever holds the top of the screen', async () => {
      scene.notch ??= await findWindow(app.stage.display, app.appPid, 'Ombrel')
      const { reservedTop } = app.prepared
      if (panel)
        assert.ok(reservedTop > 0, `the ${panel} panel reserves the top (work area from ${reservedTop})`)
      const at = await waitFor(
        async () => {
          const now = await windowGeometry(app.stage.display, scene.notch)
          return now.y === (reservedTop ?? 0) && now
        },
        { timeoutMs: 8000, what: `the notch window's top at ${reservedTop}` },
      )
      assert.equal(at.x + at.width / 2, 756, 'centred on the screen')
      await shoot('resting')
    })

    it('a click on the notch where it shows opens the composer and takes the keyboard from the active application', async () => {
      await helperInFront()
      await movers.xtest(app.stage.display, await inNotch())
      await zoneWidthBecomes(270, 'the notch to widen under the pointer')
      // A person's click comes a moment after the notch widens, when its resting wings are handed back.
      await sleep(300)
      await xrun(app.stage.display, 'xdotool', ['click', '1'])
      await zoneWidthBecomes(440, 'the click to open the composer')
      await activeBecomes(scene.notch, 'the notch to have the keyboard')
      await shoot('composer')
      await movers.xtest(app.stage.display, AWAY)
      await startsTyped('Clicked in')
    })

    it('a right click on the notch where it shows opens its menu; Escape closes it', async () => {
      await helperInFront()
      const at = await inNotch()
      await movers.xtest(app.stage.display, at)
      await zoneWidthBecomes(270, 'the notch to widen under the pointer')
      await sleep(300)
      // Held a moment, as a person does; one xdotool run, so the release is not late (see surface.test.mjs).
      await xrun(app.stage.display, 'xdotool', ['mousedown', '3', 'sleep', '0.15', 'mouseup', '3'])
      await waitFor(
        async () => {
          const menus = await menuWindows(app.stage.display)
          // Its corner at the pointer, less the shadow a compositing desktop draws around it.
          const near = (a, b) => Math.abs(a - b) <= 8
          return menus.length === 1 && near(menus[0].x, at.x) && near(menus[0].y, at.y) && menus[0]
        },
        { what: "the notch's menu at the pointer" },
      ).catch(async (error) => {
        await shoot('menu-missing')
        const menus = JSON.stringify(await menuWindows(app.stage.display))
        throw new Error(`${error.message}; menus: ${menus}`, { cause: error })
      })
      await shoot('menu')
      await sleep(300)
      await key('Escape')
      await waitFor(async () => (await menuWindows(app.stage.display)).length === 0, {
        what: 'Escape to close the menu',
      })
      await movers.xtest(app.stage.display, AWAY)
      await zoneWidthBecomes(254, 'the notch to fold once the pointer is away')
    })

    if (updates) {
      it('"Check for Updates…" is in the notch\'s menu and answers in the notch', async () => {
        await movers.xtest(app.stage.display, AWAY)
        await zoneWidthBecomes(254, 'the notch at rest')
        // From the bottom: "Quit Ombrel", then the check.
        const items = await chooseFromNotchMenu(app.webdriver, app.stage.display, ['Up', 'Up', 'Return'], {
          expected: 'ctx-check-update',
          at: await inNotch(),
          away: AWAY,
          shot: join(shotsFolder(), `desktop-${name}-update-menu.png`),
        })
        assert.deepEqual(items.slice(-3), [
          'ctx-check-update:Check for Updates…',
          '-',
          'ctx-quit:Quit Ombrel',
        ])
        const ok = By.xpath('//*[@data-notice="update-check"]//button[normalize-space()="OK"]')
        await waitFor(async () => (await app.webdriver.findElements(ok)).length === 1, {
          timeoutMs: 15000,
          what: "the check's answer in the notch",
        })
        assert.match(await app.webdriver.findElement(By.css('[data-notice]')).getText(), /You’re up to date/)
        await clickOnceReachable(app.webdriver, ok, "the answer's OK")
        await zoneWidthBecomes(254, 'the notch to fold once the answer is dismissed')
      })
    }

    it('keeps the notch above and on every workspace when another program takes them away', async () => {
      scene.notch ??= await findWindow(app.stage.display, app.appPid, 'Ombrel')
      await overlayStatesComeBack(app.stage.display, scene.notch)
    })

    it('`--command start` opens the composer with the keyboard; Escape gives the keyboard back', async () => {
      await helperInFront()
      const sent = await new Promise((resolve) =>
        execFile(
          appBinary(),
          ['--command', 'start'],
          { env: app.stage.env, timeout: 30000 },
          (error, _o, stderr) => resolve({ code: error ? (error.code ?? 'killed') : 0, stderr }),
        ),
      )
      assert.equal(sent.code, 0, sent.stderr)
      await zoneWidthBecomes(440, 'the command to open the composer')
      await activeBecomes(scene.notch, 'the notch to have the keyboard')
      await key('Escape')
      await zoneWidthBecomes(254, 'Escape to fold the composer')
      await activeBecomes(scene.helper.id, 'the keyboard back with the other application')

      await helperInFront()
      await new Promise((resolve) =>
        execFile(appBinary(), ['--command', 'start'], { env: app.stage.env }, resolve),
      )
      await zoneWidthBecomes(440, 'the command to open the composer again')
      await activeBecomes(scene.notch, 'the notch to have the keyboard again')
      // The field takes focus when the card has mounted.
      await sleep(300)
      await startsTyped('Sent from a shortcut')
    })
    it('keeps the notch above a raised window once Settings and Statistics have been opened', async () => {
      const { display } = app.stage
      const { webdriver } = app
      scene.notch ??= await findWindow(display, app.appPid, 'Ombrel')
      const main = await webdriver.getWindowHandle()
      // An ordinary window over the notch, raised as a click on it would; below a top panel where one is.
      const top = (await workAreaTop(display)) ?? 0
      const over = await openHelperWindow(app.stage, { x: 600, y: top, width: 300, height: 200 })
      const notchAboveAfterRaise = async (when) => {
        await xrun(display, 'xdotool', ['windowactivate', '--sync', String(over.id)])
        await xrun(display, 'xdotool', ['windowraise', String(over.id)])
        let order = []
        await waitFor(
          async () => {
            order = await stackingOrder(display)
            return order.includes(over.id) && order.indexOf(scene.notch) > order.indexOf(over.id)
          },
          { timeoutMs: 4000, what: `the notch above the raised window ${when}` },
        ).catch((error) => {
          const hex = order.map((id) => id.toString(16))
          throw new Error(`${error.message} (stacking ${hex}, notch ${scene.notch.toString(16)})`)
        })
      }
      for (const [kind, title] of [
        ['settings', 'Settings'],
        ['statistics', 'Statistics'],
      ]) {
        const known = await webdriver.getAllWindowHandles()
        await hostValue(webdriver, 'open_secondary', { kind })
        const opened = await findWindow(display, app.appPid, title)
        await notchAboveAfterRaise(`while ${title} is open`)
        const handle = await waitFor(
          async () => (await webdriver.getAllWindowHandles()).find((h) => !known.includes(h)),
          { timeoutMs: 10000, what: `the ${kind} page to reach the driver` },
        )
        await webdriver.switchTo().window(handle)
        await webdriver.close()
        await webdriver.switchTo().window(main)
        await waitFor(async () => !(await stackingOrder(display)).includes(opened), {
          what: `${title} to close`,
        })
        await notchAboveAfterRaise(`once ${title} is closed`)
      }
    })
  })
}
