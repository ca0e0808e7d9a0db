// The composer as a person opens it: a double click on the resting notch restarts the last session, and
// the composer that opens under the pointer during a break takes the keys typed next although another
// window had the keyboard.
import assert from 'node:assert/strict'
import { describe, it } from 'node:test'
import { inTimer, waitForMainTimer } from './harness/database.mjs'
import { xrun } from './harness/display.mjs'
import { useApp } from './harness/fixture.mjs'
import { hovers, movers, recordNotch } from './harness/notch.mjs'
import { automationState, hostValue } from './harness/page.mjs'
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
const timerState = () =>
  inTimer(app.webdriver, 'const s = timer.getState(); return { status: s.status, task: s.task }')
const mode = () =>
  app.webdriver.executeScript("return document.querySelector('[data-notch-view]').getAttribute('data-mode')")

/** A session started, completed and dismissed: the timer is idle with a last task, the notch at rest. */
async function idleWithLastTask() {
  await waitForMainTimer(app.webdriver)
  await inTimer(app.webdriver, `timer.start(${JSON.stringify(TASK)}, 25); timer.complete(); timer.dismiss()`)
  // The card the completion opened folds as it does when the window loses the keyboard.
  await hostValue(app.webdriver, 'shell:emit', { event: 'shell:blur', payload: null })
  await zoneIs(254, 38, 'the notch at rest')
}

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
  it('a double click on the resting idle notch opens the card and restarts the last session, which folds away', async () => {
    await idleWithLastTask()
    // The user comes from another window, as they do.
    const helper = await openHelperWindow(app.stage, { x: 40, y: 600, width: 100, height: 100 })
    await xrun(app.stage.display, 'xdotool', ['windowactivate', '--sync', String(helper.id)])
    await pointerIntoNotch()
    // Every scroll of the notch's clipped body: focusing the field of a card still growing must not scroll it.
    await app.webdriver.executeScript(`
      window.__e2eBodyScrolls = [];
      const body = document.querySelector('[data-notch-body]');
      body.addEventListener('scroll', () => window.__e2eBodyScrolls.push(body.scrollTop), true);
    `)
    await xrun(app.stage.display, 'xdotool', ['click', '--repeat', '2', '--delay', '150', '1'])
    await waitFor(async () => (await timerState()).status === 'running', {
      timeoutMs: 15000,
      what: 'the last session to restart',
    })
    assert.deepEqual(await timerState(), { status: 'running', task: TASK })
    assert.deepEqual(await app.webdriver.executeScript('return window.__e2eBodyScrolls'), [])
    await zoneIs(310, 38, 'the card folded onto the countdown')
    await inTimer(app.webdriver, 'timer.complete(); timer.dismiss()')
  })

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
