// Without a compositor a transparent window shows black where it paints nothing: the notch window is then cut
// to the notch it paints, so the desktop shows beside it and a window opened under it is not hidden; once a
// compositor starts, the window is whole again and blended as usual.
import assert from 'node:assert/strict'
import { join } from 'node:path'
import { it } from 'node:test'
import { xprobe, xrun } from './harness/display.mjs'
import { useApp } from './harness/fixture.mjs'
import { hostValue } from './harness/page.mjs'
import { waitFor } from './harness/procs.mjs'
import { lightPixels, pixelAt, screenshot, twoFrames } from './harness/screen.mjs'
import { findWindow, openHelperWindow, windowGeometry } from './harness/x11.mjs'

const app = useApp({ stage: { withCompositor: false } })

const MAGENTA = [255, 0, 255]
const BLACK = [0, 0, 0]
// Beside the collapsed notch but inside the notch window (x 496–1016, y 0–580), beside and below the
// first-run hint under it, and in the notch itself.
const BESIDE = [
  { x: 520, y: 10 },
  { x: 600, y: 200 },
  { x: 600, y: 52 },
  { x: 756, y: 120 },
]
const IN_NOTCH = { x: 756, y: 20 }
// The collapsed notch's left wing, where the companion sits (the notch spans x 629–883).
const LEFT_WING = { x: 632, y: 2, width: 70, height: 32 }
// The hint's letters (9 points, from 8 points under the notch) and the margin of its box above them.
const HINT_LINE = { x: 700, y: 44, width: 112, height: 20 }
const HINT_BOX_TOP = { x: 756, y: 43 }

async function shot(name) {
  await twoFrames(app.webdriver)
  return screenshot(app.stage.display, join(app.stage.root, `${name}.png`))
}

async function colours(path, points) {
  return Promise.all(points.map(({ x, y }) => pixelAt(path, x, y)))
}

it('shows only the notch while nothing composites, and the whole window once a compositor runs', async () => {
  const { display } = app.stage
  const notch = await findWindow(display, app.appPid, 'Ombrel')
  assert.equal(await xprobe(display, 'composited'), 'no')
  assert.ok(
    !/No window shape defined/.test(await xrun(display, 'xwininfo', ['-shape', '-id', String(notch)])),
  )
  // A desktop of its own colour under the whole notch window.
  await openHelperWindow(app.stage, { x: 480, y: 0, width: 560, height: 600 })
  await waitFor(
    async () => {
      const path = await shot('uncomposited')
      const [beside, inside] = [await colours(path, BESIDE), await pixelAt(path, IN_NOTCH.x, IN_NOTCH.y)]
      return beside.every((c) => c.join() === MAGENTA.join()) && inside.join() === BLACK.join()
    },
    { timeoutMs: 10000, intervalMs: 300, what: 'the desktop beside the black notch' },
  )
  // A first run: the hint under the notch shows in a dark box of its own, the desktop around it.
  await waitFor(
    async () => {
      const path = await shot('hint')
      return (
        (await pixelAt(path, HINT_BOX_TOP.x, HINT_BOX_TOP.y)).join() === BLACK.join() &&
        (await lightPixels(path, HINT_LINE, { threshold: '20%', except: 'magenta' })) >= 40
      )
    },
    { timeoutMs: 10000, intervalMs: 300, what: 'the first-run hint in its box under the notch' },
  )
  // The notch is not only black: the page draws its companion there.
  await waitFor(async () => (await lightPixels(await shot('companion'), LEFT_WING)) >= 20, {
    timeoutMs: 10000,
    intervalMs: 300,
    what: 'the companion in the notch',
  })

  // The settings window opens centred, partly under the notch window: its page shows there, not black.
  assert.equal(await hostValue(app.webdriver, 'open_secondary', { kind: 'settings' }), null)
  const settings = await windowGeometry(display, await findWindow(display, app.appPid, 'Settings'))
  assert.ok(settings.y < 580, `the settings window starts under the notch window (y ${settings.y})`)
  const underNotchWindow = { x: settings.x + 30, y: settings.y + 30 }
  await waitFor(
    async () => {
      const [r, g, b] = await pixelAt(await shot('settings'), underNotchWindow.x, underNotchWindow.y)
      // The page's background (#09090b), not the black of an unshaped window.
      return r === 9 && g === 9 && b === 11
    },
    { timeoutMs: 10000, intervalMs: 300, what: 'the settings page to show where the notch window lies' },
  )

  // A compositor starts: the window is no longer cut, its clear parts are blended.
  app.stage.registry.spawn('xcompmgr', 'xcompmgr', [], { env: app.stage.env })
  await waitFor(() => xprobe(display, 'composited').then((out) => out === 'yes'), {
    timeoutMs: 15000,
    what: 'xcompmgr to run',
  })
  const shaped = async () =>
    !/No window shape defined/.test(await xrun(display, 'xwininfo', ['-shape', '-id', String(notch)]))
  await waitFor(async () => !(await shaped()), {
    timeoutMs: 5000,
    what: 'the notch window to be whole under a compositor',
  })
})
