// The settings and statistics windows under a desktop theme other than GTK's own: Plasma's Breeze, which
// draws its title-bar buttons in ways of its own. What counts is what a person sees: the close button's
// cross on the dark header, lit under the pointer, and a press that closes the window.
import assert from 'node:assert/strict'
import { join } from 'node:path'
import { it } from 'node:test'
import { SCREEN, xrun } from './harness/display.mjs'
import { useApp } from './harness/fixture.mjs'
import { hostValue } from './harness/page.mjs'
import { waitFor } from './harness/procs.mjs'
import { lightPixels, pixelAt, screenshot, shotsFolder } from './harness/screen.mjs'
import { findWindow, windowGeometry, windowsTitled } from './harness/x11.mjs'

const app = useApp({
  beforeLaunch: (stage) => {
    stage.env.GTK_THEME = 'Breeze'
  },
})

// The close button: 28 pixels round, its centre 22 pixels in from the window's top right corner.
const button = (at) => ({ x: at.x + at.width - 36, y: at.y + 8, width: 28, height: 28 })

it('draws the close button of both windows under Breeze, lights it under the pointer, and closes with it', async () => {
  const { webdriver, appPid } = app
  const { display } = app.stage
  for (const [kind, title] of [
    ['settings', 'Settings'],
    ['statistics', 'Statistics'],
  ]) {
    await xrun(display, 'xdotool', ['mousemove', '--sync', '0', String(SCREEN.height - 1)])
    assert.equal(await hostValue(webdriver, 'open_secondary', { kind }), null)
    const id = await findWindow(display, appPid, title)
    const at = await windowGeometry(display, id)
    const shot = (name) => screenshot(display, join(shotsFolder(), `breeze-${kind}-${name}.png`))
    // The grey cross (#a1a1aa) on the dark header: lighter than mid-grey, never white, on a button no
    // lighter than the header around it.
    await waitFor(
      async () => {
        const path = await shot('close')
        const [r, g, b] = await pixelAt(path, at.x + at.width - 60, at.y + 8)
        return r < 24 && g < 24 && b < 24 && (await lightPixels(path, button(at))) >= 12
      },
      { timeoutMs: 10000, intervalMs: 300, what: `the ${kind} window's close cross on its header` },
    )
    assert.equal(await lightPixels(await shot('close'), button(at), { threshold: '90%' }), 0)
    // Under the pointer it turns white.
    await xrun(display, 'xdotool', ['mousemove', '--sync', String(at.x + at.width - 22), String(at.y + 22)])
    await waitFor(
      async () => (await lightPixels(await shot('hover'), button(at), { threshold: '90%' })) >= 12,
      {
        timeoutMs: 10000,
        intervalMs: 300,
        what: `the ${kind} window's close cross lit under the pointer`,
      },
    )
    // Only the round button lights up: the square around it stays the header's own dark colour.
    const [r, g, b] = await pixelAt(await shot('hover'), button(at).x, button(at).y)
    assert.ok(r < 24 && g < 24 && b < 24, `the ${kind} close button's corner: ${r},${g},${b}`)
    await xrun(display, 'xdotool', ['click', '1'])
    await waitFor(async () => (await windowsTitled(display, appPid, title)).length === 0, {
      what: `the close button to close the ${kind} window`,
    })
  }
})
