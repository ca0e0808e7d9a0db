// The composer as a person opens it: the one that opens under the pointer during a break takes the keys
// typed next although another window had the keyboard.
import assert from 'node:assert/strict'
import { describe, it } from 'node:test'
import { inTimer, waitForMainTimer } from './harness/database.mjs'
import { xrun } from './harness/display.mjs'
import { useApp } from './harness/fixture.mjs'
import { hovers, movers, recordNotch } from './harness/notch.mjs'
import { automationState } from './harness/page.mjs'
import { waitFor } from './harness/procs.mjs'
import { openHelperWindow } from './harness/x11.mjs'

const app = useApp()
const IN_NOTCH = { x: 756, y: 20 }
const AWAY = { x: 200, y: 700 }
const TASK = 'Write the report'

const zoneIs = (width, height, what) =>
  waitFor(
    async () => {
      const { zone } = await automationState(app.webdriver)
      return zone.width === width && zone.height === height
    },
    { timeoutMs: 15000, what: `${what} (zone ${width} × ${height})` },
  )
const mode = () =>
  app.webdriver.executeScript("return document.querySelector('[data-notch-view]').getAttribute('data-mode')")

/** Brings the pointer into the notch as a mouse does, from away, and waits until the page has heard of it. */
async function pointerIntoNotch() {
  const { display } = app.stage
  await recordNotch(app.webdriver)
  await movers.xtest(display, AWAY)
  await movers.xtest(display, IN_NOTCH)
  await waitFor(async () => (await hovers(app.webdriver)).at(-1) === true, {
    what: 'the page to hear the pointer come in',
  })
}

describe('opening the composer', () => {
  it('the composer opened by the pointer during a break takes the keys typed next, not the window that had them', async () => {
    const { display } = app.stage
    await waitForMainTimer(app.webdriver)
    await inTimer(
      app.webdriver,
      `timer.start(${JSON.stringify(TASK)}, 25); timer.complete(); timer.startBreak(5)`,
    )
    await zoneIs(310, 38, 'the break counting down in the notch')
    const helper = await openHelperWindow(app.stage, { x: 40, y: 600, width: 100, height: 100 })
    await xrun(display, 'xdotool', ['windowactivate', '--sync', String(helper.id)])

    await pointerIntoNotch()
    await waitFor(async () => (await mode()) === 'expanded-prepare', { what: 'the composer to open' })
    await waitFor(() => app.webdriver.executeScript('return document.hasFocus()'), {
      timeoutMs: 15000,
      what: 'the notch window to take the keyboard',
    })
    await xrun(display, 'xdotool', ['type', '--delay', '40', 'abc'])
    const field = 'document.querySelector(\'input[placeholder="What are you focusing on today?"]\')'
    await waitFor(async () => (await app.webdriver.executeScript(`return ${field}.value`)) === 'abc', {
      what: 'the typed text in the task field',
    })
    assert.deepEqual(helper.keys(), [])
    await inTimer(app.webdriver, 'timer.finishBreak()')
  })
})
