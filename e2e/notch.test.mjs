// The notch panel as a person meets it: the pointer reaching the notch makes the
// panel clickable and tells the page, leaving it does the opposite; the panel stays
// above other windows (mapped, activated or raised after it), on every workspace, and
// hands the keyboard back.
import assert from 'node:assert/strict'
import { beforeEach, describe, it } from 'node:test'
import { setTimeout as sleep } from 'node:timers/promises'
import { xrun } from './harness/display.mjs'
import { useApp } from './harness/fixture.mjs'
import {
  activeWindow,
  clickHere,
  hovers,
  movers,
  overlayStatesComeBack,
  pagePresses,
  recordNotch,
  waitForHovers,
  windowProps,
} from './harness/notch.mjs'
import { hostCall } from './harness/page.mjs'
import { onLines, waitFor } from './harness/procs.mjs'
import { findWindow, openHelperWindow, stackingOrder, windowGeometry } from './harness/x11.mjs'

const app = useApp()

// On the 1512-point screen the 254 × 38 zone spans x 629–883, y 0–38; the window spans x 496–1016, y 0–580.
const IN_NOTCH = { x: 756, y: 20 }
const BESIDE_NOTCH = { x: 600, y: 200 } // over the panel's transparent part
// Reaches the page and focuses the panel without opening the card, which would change the zone.
const MIDDLE = 2
// Longer than the watcher ever sleeps, so it has seen wherever the pointer was put.
const WATCHER_SETTLES_MS = 700

let overlayId
let helper // a window under the panel that reports the clicks it gets
// Once the app is up (the fixture's hook runs first): the panel's X id and the window under it.
async function scene() {
  overlayId ??= await findWindow(app.stage.display, app.appPid, 'Ombrel')
  helper ??= await openHelperWindow(app.stage, { x: 510, y: 0, width: 490, height: 300 })
}

async function expectClickGoesTo(target, at) {
  const { display } = app.stage
  const helperBefore = helper.clicks().length
  const pageBefore = (await pagePresses(app.webdriver)).length
  await clickHere(display, MIDDLE)
  if (target === 'helper') {
    const clicks = await waitFor(() => helper.clicks().length > helperBefore && helper.clicks(), {
      timeoutMs: 5000,
      what: `the window under the panel to get the click at ${at.x},${at.y}`,
    })
    assert.deepEqual(clicks.at(-1), at)
    assert.equal((await pagePresses(app.webdriver)).length, pageBefore, 'the panel must not see the click')
  } else {
    const presses = await waitFor(
      async () => {
        const all = await pagePresses(app.webdriver)
        return all.length > pageBefore && all
      },
      { timeoutMs: 5000, what: `the panel's page to get the click at ${at.x},${at.y}` },
    )
    assert.deepEqual(presses.at(-1), at)
    assert.equal(helper.clicks().length, helperBefore, 'the window under the panel must not see the click')
  }
}

describe('hover', () => {
  beforeEach(scene)
  for (const [way, move] of Object.entries(movers)) {
    it(`moving in and out (${way}) gives exactly true then false, and the panel takes clicks only in between`, async () => {
      const { display } = app.stage
      await movers.warp(display, BESIDE_NOTCH)
      await sleep(WATCHER_SETTLES_MS)
      await recordNotch(app.webdriver)

      await expectClickGoesTo('helper', BESIDE_NOTCH)
      await move(display, IN_NOTCH)
      await waitForHovers(app.webdriver, [true])
      await expectClickGoesTo('page', IN_NOTCH)
      await move(display, BESIDE_NOTCH)
      await waitForHovers(app.webdriver, [true, false])
      await expectClickGoesTo('helper', BESIDE_NOTCH)

      await sleep(WATCHER_SETTLES_MS)
      assert.deepEqual(await hovers(app.webdriver), [true, false])
    })
  }

  it("with the open card's zone (440 × 520) the pointer roams over the whole card without leaving", async () => {
    const { display } = app.stage
    await movers.warp(display, BESIDE_NOTCH)
    await sleep(WATCHER_SETTLES_MS)
    await recordNotch(app.webdriver)
    await movers.xtest(display, IN_NOTCH)
    await waitForHovers(app.webdriver, [true])

    assert.deepEqual(await hostCall(app.webdriver, 'set_zone', { width: 440, height: 520 }), {
      ok: true,
      json: 'null',
    })
    // The card spans x 536–976, y 0–520: visit its corners in small mouse steps.
    const corners = [
      { x: 537, y: 1 },
      { x: 537, y: 519 },
      { x: 975, y: 519 },
      { x: 975, y: 1 },
      { x: 756, y: 250 },
    ]
    let from = IN_NOTCH
    for (const corner of corners) {
      for (let step = 1; step <= 8; step++) {
        const to = {
          x: Math.round(from.x + ((corner.x - from.x) * step) / 8),
          y: Math.round(from.y + ((corner.y - from.y) * step) / 8),
        }
        await movers.xtest(display, to)
      }
      from = corner
    }
    await sleep(WATCHER_SETTLES_MS)
    assert.deepEqual(await hovers(app.webdriver), [true])
    await expectClickGoesTo('page', { x: 756, y: 250 })

    // The card folds: the pointer is outside at once, though it never moved.
    await hostCall(app.webdriver, 'set_zone', { width: 254, height: 38 })
    await waitForHovers(app.webdriver, [true, false])
    await expectClickGoesTo('helper', { x: 756, y: 250 })
  })
})

describe('window manager', () => {
  beforeEach(scene)
  it("has the panel's window type and states, and restores keep-above and every-workspace when taken away", async () => {
    const { display } = app.stage
    const props = await windowProps(
      display,
      overlayId,
      '_NET_WM_WINDOW_TYPE',
      '_NET_WM_STATE',
      '_NET_WM_DESKTOP',
    )
    assert.match(props, /_NET_WM_WINDOW_TYPE\(ATOM\) = _NET_WM_WINDOW_TYPE_UTILITY/)
    for (const state of ['ABOVE', 'SKIP_TASKBAR', 'SKIP_PAGER'])
      assert.match(props, new RegExp(`_NET_WM_STATE_${state}`))
    assert.match(props, /_NET_WM_DESKTOP\(CARDINAL\) = 4294967295/)

    // Another program takes both away; the panel re-asserts them within a few seconds.
    await overlayStatesComeBack(display, overlayId)
  })

  it('asks the window manager for nothing while both states are kept', async () => {
    const { registry, env } = app.stage
    // xprop prints each property once as it starts, then once more at every change.
    const spy = registry.spawn(
      'xprop -spy',
      'xprop',
      ['-spy', '-id', String(overlayId), '_NET_WM_STATE', '_NET_WM_DESKTOP'],
      { env },
    )
    const lines = []
    onLines(spy.stdout, (line) => lines.push(line))
    await sleep(5000) // two and a half periods of the panel's re-assertion
    await registry.stopTree(spy.pid)
    assert.equal(lines.length, 2, `the states changed while nothing took them away:\n${lines.join('\n')}`)
  })

  it('stays above an ordinary window mapped after it', async () => {
    const { display } = app.stage
    const mapped = await openHelperWindow(app.stage, { x: 700, y: 100, width: 100, height: 100 })
    await xrun(display, 'xdotool', ['windowactivate', '--sync', String(mapped.id)])
    const order = await stackingOrder(display)
    assert.ok(
      order.includes(mapped.id) && order.includes(overlayId),
      `both managed: ${order.map((id) => id.toString(16))}`,
    )
    assert.ok(
      order.indexOf(overlayId) > order.indexOf(mapped.id),
      `the overlay ${overlayId.toString(16)} must be above the active window ${mapped.id.toString(16)} (stacking ${order.map((id) => id.toString(16))})`,
    )
  })

  it('stays above a window activated and raised after it, on every workspace', async () => {
    const { display } = app.stage
    const later = await openHelperWindow(app.stage, { x: 700, y: 0, width: 200, height: 200 })
    await xrun(display, 'xdotool', ['windowactivate', '--sync', String(later.id)])
    await xrun(display, 'xdotool', ['windowraise', String(later.id)])
    await waitFor(
      async () => {
        const order = await stackingOrder(display)
        return order.indexOf(later.id) >= 0 && order.indexOf(overlayId) > order.indexOf(later.id)
      },
      { timeoutMs: 3000, what: 'the panel above a raised window' },
    )

    for (const desktop of ['1', '2', '0']) {
      await xrun(display, 'xdotool', ['set_desktop', '--', desktop])
      await waitFor(async () => (await xrun(display, 'xdotool', ['get_desktop'])).trim() === desktop, {
        what: `desktop ${desktop}`,
      })
      assert.equal(
        (await windowGeometry(display, overlayId)).mapped,
        true,
        `panel shown on desktop ${desktop}`,
      )
      assert.equal(
        (await windowGeometry(display, later.id)).mapped,
        desktop === '0',
        `other window only on desktop 0`,
      )
    }
  })

  it('hands the keyboard back to the window that had it when the page asks', async () => {
    const { display } = app.stage
    await xrun(display, 'xdotool', ['windowactivate', '--sync', String(helper.id)])
    // The user clicks the notch: the panel takes the keyboard.
    await movers.xtest(display, IN_NOTCH)
    await sleep(WATCHER_SETTLES_MS)
    await clickHere(display, MIDDLE)
    await waitFor(async () => (await activeWindow(display)) === overlayId, {
      timeoutMs: 5000,
      what: 'the panel to be active',
    })

    assert.deepEqual(await hostCall(app.webdriver, 'release_focus'), { ok: true, json: 'null' })
    await waitFor(async () => (await activeWindow(display)) === helper.id, {
      timeoutMs: 5000,
      what: 'the earlier window to be active again',
    })
    assert.equal((await windowGeometry(display, overlayId)).mapped, true)
  })
})
