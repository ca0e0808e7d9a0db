// The measured geometry the page asks for: on this screen there is no notch, and the
// menu bar is whatever a panel reserves at the top of the screen (38 when nothing does).
import assert from 'node:assert/strict'
import { it } from 'node:test'
import { xrun } from './harness/display.mjs'
import { useApp } from './harness/fixture.mjs'
import { hostCall } from './harness/page.mjs'
import { waitFor } from './harness/procs.mjs'
import { openHelperWindow } from './harness/x11.mjs'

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

it('reports the height a top panel reserves as the menu bar, and 38 once it is gone', async () => {
  const { display } = app.stage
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
  await waitFor(async () => (await geometry()) === expected(24), {
    timeoutMs: 5000,
    what: 'get_geometry to report the 24-point strut',
  })

  await xrun(display, 'xprop', ['-id', String(panel.id), '-remove', '_NET_WM_STRUT_PARTIAL'])
  await waitFor(async () => (await geometry()) === expected(38), {
    timeoutMs: 5000,
    what: 'get_geometry to fall back to 38 without the strut',
  })
})
