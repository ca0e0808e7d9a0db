// The measured geometry the page asks for: on this screen there is no notch, and the menu bar is what a
// panel reserves beside the notch's top. A panel that reserves the top of the screen has the notch moved
// below it, where nothing is reserved beside it: the notch keeps its own height, 38.
import assert from 'node:assert/strict'
import { it } from 'node:test'
import { xrun } from './harness/display.mjs'
import { useApp } from './harness/fixture.mjs'
import { hostCall } from './harness/page.mjs'
import { waitFor } from './harness/procs.mjs'
import { findWindow, openHelperWindow, windowGeometry } from './harness/x11.mjs'

const app = useApp()

// The reply's members in the order the host wrote them, with their values.
const geometry = async () => {
  const reply = await hostCall(app.webdriver, 'get_geometry')
  assert.equal(reply.ok, true, `get_geometry rejected: ${reply.error}`)
  return JSON.stringify(Object.entries(JSON.parse(reply.json)))
}
const expected = (menuBarHeight) =>
  JSON.stringify([
    ['menuBarHeight', menuBarHeight],
    ['notchWidth', 190],
    ['hasNotch', false],
  ])

it('hangs the notch below a top strut with its own height, 38, and back at the top once it is gone', async () => {
  const { display } = app.stage
  const notch = await findWindow(display, app.appPid, 'Ombrel')
  const notchTopBecomes = (top, what) =>
    waitFor(async () => (await windowGeometry(display, notch)).y === top, { timeoutMs: 5000, what })
  assert.equal(await geometry(), expected(38))

  const panel = await openHelperWindow(app.stage, { x: 0, y: 900, width: 1512, height: 24 })
  // left, right, top, bottom, then the start and end of each edge's span
  const strut = [0, 0, 24, 0, 0, 0, 0, 0, 0, 1511, 0, 0].join(',')
  await xrun(display, 'xprop', [
    '-id',
    String(panel.id),
    '-f',
    '_NET_WM_STRUT_PARTIAL',
    '32c',
    '-set',
    '_NET_WM_STRUT_PARTIAL',
    strut,
  ])
  await notchTopBecomes(24, 'the notch window to go below the 24-point strut')
  assert.equal(await geometry(), expected(38), 'nothing is reserved beside the notch below the strut')

  await xrun(display, 'xprop', ['-id', String(panel.id), '-remove', '_NET_WM_STRUT_PARTIAL'])
  await notchTopBecomes(0, 'the notch window back at the top without the strut')
  assert.equal(await geometry(), expected(38))
})
