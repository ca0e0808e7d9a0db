// The notch window as seen from outside the app: placed at the top centre of the screen, transparent
// to sight and clicks outside the notch, and telling the page when another window takes the focus.
import assert from 'node:assert/strict'
import { join } from 'node:path'
import { it } from 'node:test'
import { useApp } from './harness/fixture.mjs'
import { waitFor } from './harness/procs.mjs'
import { pixelAt, screenshot, shotsFolder, twoFrames } from './harness/screen.mjs'
import { xrun } from './harness/display.mjs'
import { clickAt, findWindow, openHelperWindow, stackingOrder, windowGeometry } from './harness/x11.mjs'

const app = useApp()
const shots = shotsFolder()

const MAGENTA = [255, 0, 255]

it('sits centred at the top of the 1512-point screen, 520 × 580', async () => {
  const id = await findWindow(app.stage.display, app.appPid, 'Ombrel')
  assert.deepEqual(await windowGeometry(app.stage.display, id), {
    x: 496,
    y: 0,
    width: 520,
    height: 580,
    mapped: true,
  })
})

it('shows the window below through its transparent part and lets clicks there reach it', async () => {
  const { display } = app.stage
  const overlayId = await findWindow(display, app.appPid, 'Ombrel')
  const overlay = await windowGeometry(display, overlayId)
  // Left of the notch's hover zone, from the top edge down into the card's area.
  const helper = await openHelperWindow(app.stage, { x: 510, y: 0, width: 100, height: 320 })
  assert.ok(
    helper.x >= overlay.x &&
      helper.x + helper.width <= overlay.x + overlay.width &&
      helper.y + helper.height <= overlay.y + overlay.height,
    `helper ${JSON.stringify(helper)} must lie under the overlay ${JSON.stringify(overlay)}`,
  )
  // Staying on top is checked in notch.test.mjs; here the overlay only has to be over the helper.
  await xrun(display, 'xdotool', ['windowraise', String(overlayId)])
  await waitFor(
    async () => {
      const order = await stackingOrder(display)
      return order.indexOf(overlayId) > order.indexOf(helper.id)
    },
    { timeoutMs: 5000, what: 'the overlay above the helper' },
  )

  const probe = { x: helper.x + 50, y: 250 }
  await twoFrames(app.webdriver)
  const shot = join(shots, 'click-through.png')
  await waitFor(
    async () => {
      await screenshot(display, shot)
      return (await pixelAt(shot, probe.x, probe.y)).join() === MAGENTA.join()
    },
    {
      timeoutMs: 10000,
      intervalMs: 250,
      what: `the helper's magenta to show through the overlay at ${probe.x},${probe.y}`,
    },
  )

  const points = [
    { x: helper.x + 50, y: 10 }, // top edge, beside the notch
    probe, // deep in the window's transparent area
  ]
  for (const point of points) {
    const before = helper.clicks().length
    await clickAt(display, point.x, point.y)
    const clicks = await waitFor(() => helper.clicks().length > before && helper.clicks(), {
      timeoutMs: 5000,
      what: `the helper to receive the click at ${point.x},${point.y}`,
    })
    assert.deepEqual(clicks.at(-1), point)
  }
})

it('tells the page when its window loses focus to another window', async () => {
  const { display } = app.stage
  const overlayId = await findWindow(display, app.appPid, 'Ombrel')
  await xrun(display, 'xdotool', ['windowactivate', '--sync', String(overlayId)])
  await app.webdriver.executeScript(`
    if (!window.__e2eBlurTap) {
      const shell = window.__ombrelShell;
      const deliver = shell.emit.bind(shell);
      shell.emit = (name, payload) => {
        if (name === 'shell:blur') window.__e2eBlurs.push(JSON.stringify(payload));
        return deliver(name, payload);
      };
      window.__e2eBlurTap = true;
    }
    window.__e2eBlurs = [];
  `)
  const other = await openHelperWindow(app.stage, { x: 40, y: 600, width: 100, height: 100 })
  await xrun(display, 'xdotool', ['windowactivate', '--sync', String(other.id)])
  const blurs = await waitFor(
    () => app.webdriver.executeScript('return window.__e2eBlurs.length > 0 && window.__e2eBlurs'),
    {
      timeoutMs: 5000,
      what: 'shell:blur in the page',
    },
  )
  assert.deepEqual(blurs, ['null'])
})
