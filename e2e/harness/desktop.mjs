// The notch under a desktop's window manager while another application has the keyboard: a click on the notch
// opens the composer and what the user types next goes into it; `ombrel --command start` does the same from
// outside, and the keyboard goes back to the other application once the composer closes. One test file per
// manager (desktop.*.test.mjs), each on its own stage.
import assert from 'node:assert/strict'
import { execFile } from 'node:child_process'
import { describe, it } from 'node:test'
import { setTimeout as sleep } from 'node:timers/promises'
import { inPage } from './database.mjs'
import { xrun } from './display.mjs'
import { useApp } from './fixture.mjs'
import { activeWindow, movers, overlayStatesComeBack } from './notch.mjs'
import { automationState, hostValue } from './page.mjs'
import { waitFor } from './procs.mjs'
import { appBinary } from './stage.mjs'
import { findWindow, openHelperWindow, stackingOrder } from './x11.mjs'

const IN_NOTCH = { x: 756, y: 20 }
const AWAY = { x: 200, y: 700 }
/**
 * Registers the journeys on a stage run by `windowManager` (a name display.mjs knows), with its compositor
 * unless `withCompositor` is false.
 */
export function desktopJourneys(windowManager, { withCompositor = true } = {}) {
  describe(`under ${windowManager}${withCompositor ? '' : ' without a compositor'}`, () => {
    const app = useApp({ stage: { windowManager, withCompositor } })
    const scene = {}

    const timerState = () => inPage(app.webdriver, 'return window.__ombrelTimer.getState()')
    const zoneWidthBecomes = (width, what) =>
      waitFor(async () => (await automationState(app.webdriver)).zone.width === width, {
        timeoutMs: 8000,
        intervalMs: 50,
        what,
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

    it('a click on the notch opens the composer and takes the keyboard from the active application', async () => {
      await helperInFront()
      await movers.xtest(app.stage.display, IN_NOTCH)
      await zoneWidthBecomes(270, 'the notch to widen under the pointer')
      // A person's click comes a moment after the notch widens, when its resting wings are handed back.
      await sleep(300)
      await xrun(app.stage.display, 'xdotool', ['click', '1'])
      await zoneWidthBecomes(440, 'the click to open the composer')
      await activeBecomes(scene.notch, 'the notch to have the keyboard')
      await movers.xtest(app.stage.display, AWAY)
      await startsTyped('Clicked in')
    })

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
      // An ordinary window over the notch, raised as a click on it would.
      const over = await openHelperWindow(app.stage, { x: 600, y: 0, width: 300, height: 200 })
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
