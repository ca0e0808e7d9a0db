// Large text: WebKit zooms every page by the desktop's font resolution over 96 dpi (Xft.dpi, which GNOME's
// Large Text and the other desktops' font settings set), on top of GDK's own window scale. The notch window,
// its hover zone, its shape without a compositor and the host's own drawing of the resting wings follow the
// same zoom, so the page keeps its whole layout and the companion its place on the notch. One stage per row:
// the resolution is read when the program starts.
import assert from 'node:assert/strict'
import { execFile } from 'node:child_process'
import { mkdirSync, writeFileSync } from 'node:fs'
import { join } from 'node:path'
import { describe, it } from 'node:test'
import { setTimeout as sleep } from 'node:timers/promises'
import { promisify } from 'node:util'
import { inPage } from './harness/database.mjs'
import { SCREEN, xrun } from './harness/display.mjs'
import { useApp } from './harness/fixture.mjs'
import { movers } from './harness/notch.mjs'
import { zoneWidthBecomes } from './harness/page.mjs'
import { waitFor } from './harness/procs.mjs'
import { lightBox, lightPixels, screenshot, shotsFolder, twoFrames } from './harness/screen.mjs'
import { findWindow, openHelperWindow, windowGeometry } from './harness/x11.mjs'

const run = promisify(execFile)
const shots = shotsFolder()

const CASES = [
  { dpi: 96 },
  { dpi: 120 },
  { dpi: 144 },
  { dpi: 144, withCompositor: false },
  { dpi: 192 },
  { dpi: 96, gdkScale: 2 },
  { dpi: 96, gdkScale: 2, withCompositor: false },
]
// The window and the resting shape in points (the companion's wing is the shape less the 190-point notch,
// halved), and where the composer's outermost controls must show whole.
const WINDOW = { width: 520, height: 580 }
const REST = { width: 254, height: 38, wing: 32 }
const CONTROLS = ['Start Focus', 'Settings', 'Silent', 'Noise', '25']

const hostPlays = (webdriver) => inPage(webdriver, 'return window.__ombrelWings?.getState() === true')
const near = (a, b, tolerance, what) =>
  assert.ok(Math.abs(a - b) <= tolerance, `${what}: ${a}, expected ${b} ± ${tolerance}`)

/** The pixels of one row of a PNG as [r, g, b] triples, left to right. */
async function row(path, y) {
  const { stdout } = await run(
    'convert',
    [path, '-crop', `${SCREEN.width}x1+0+${y}`, '-depth', '8', 'rgb:-'],
    {
      encoding: 'buffer',
      maxBuffer: 1 << 20,
    },
  )
  return Array.from({ length: SCREEN.width }, (_, x) => [...stdout.subarray(x * 3, x * 3 + 3)])
}

/**
 * The black shape centred on x in `pixels`, as { left, right } (right exclusive), from its right half: the
 * companion breaks the black of the left one.
 */
function blackAround(pixels, x) {
  const black = (i) => pixels[i] && pixels[i].every((c) => c < 24)
  let right = x
  while (black(right)) right++
  return { left: 2 * x - right, right }
}

for (const { dpi, withCompositor = true, gdkScale = 1 } of CASES) {
  const name = `${dpi} dpi${gdkScale === 1 ? '' : `, GDK_SCALE=${gdkScale}`}${withCompositor ? '' : ', no compositor'}`
  const tag = `large-text-${dpi}${gdkScale === 1 ? '' : `-scale${gdkScale}`}${withCompositor ? '' : '-bare'}`
  // Screen pixels to one of the page's points.
  const ppp = (dpi / 96) * gdkScale

  describe(`at ${name}`, () => {
    const app = useApp({
      stage: { withCompositor },
      beforeLaunch: async (stage) => {
        // Where a desktop's font setting leaves it for the programs started after it.
        const xrdb = execFile('xrdb', ['-merge'], { env: { ...process.env, DISPLAY: stage.display } })
        xrdb.stdin.end(`Xft.dpi: ${dpi}\n`)
        await new Promise((resolve, reject) =>
          xrdb.once('exit', (code) => (code === 0 ? resolve() : reject(new Error(`xrdb exited ${code}`)))),
        )
        if (gdkScale !== 1) stage.env.GDK_SCALE = String(gdkScale)
        // Animations off: the companion stands still.
        mkdirSync(join(stage.dirs.config, 'gtk-3.0'), { recursive: true })
        writeFileSync(
          join(stage.dirs.config, 'gtk-3.0', 'settings.ini'),
          '[Settings]\ngtk-enable-animations=0\n',
        )
      },
    })

    it('sizes the window, the hover zone, the shape and the companion by the page zoom, and shows the whole composer', async () => {
      const { display } = app.stage
      const { webdriver } = app
      const centre = SCREEN.width / 2
      const notch = await findWindow(display, app.appPid, 'Ombrel')
      const placed = await windowGeometry(display, notch)
      near(placed.width, WINDOW.width * ppp, 1, 'window width')
      near(placed.height, WINDOW.height * ppp, 1, 'window height')
      near(placed.x + placed.width / 2, centre, 1, 'window centre')
      assert.equal(
        await webdriver.executeScript('return window.innerWidth'),
        WINDOW.width,
        'page width in points',
      )

      // A desktop of one colour under the whole window: the notch shows black on it.
      await openHelperWindow(app.stage, { x: 0, y: 0, width: SCREEN.width, height: SCREEN.height - 100 })
      // Over a compositor the host paints the resting wings.
      if (withCompositor) await waitFor(() => hostPlays(webdriver), { what: 'the host to take the wings' })
      const restShot = join(shots, `${tag}-rest.png`)
      const middle = Math.round((REST.height / 2) * ppp)
      let body
      await waitFor(
        async () => {
          await twoFrames(webdriver)
          await screenshot(display, restShot)
          body = blackAround(await row(restShot, middle), centre)
          return Math.abs(body.right - body.left - REST.width * ppp) <= 2
        },
        { timeoutMs: 10000, intervalMs: 300, what: `the resting shape ${REST.width * ppp} pixels wide` },
      ).catch((error) => {
        throw new Error(`${error.message} (black from ${body?.left} to ${body?.right})`, { cause: error })
      })
      // The companion stands in the middle of the left wing, as large as the zoom makes it.
      const wing = {
        x: body.left,
        y: 0,
        width: Math.round(REST.wing * ppp),
        height: Math.round(REST.height * ppp),
      }
      const companion = await lightBox(restShot, wing, { except: 'magenta' })
      near((companion.left + companion.right) / 2, wing.x + wing.width / 2, 2 * ppp, 'companion centre')
      near(companion.right - companion.left, 20 * ppp, 3 * ppp, 'companion width')
      if (withCompositor) {
        // Where the page draws it itself (its frame may be another of the same mood).
        await inPage(webdriver, 'window.__ombrelWings.stop()')
        await waitFor(async () => !(await hostPlays(webdriver)), { what: 'the page to draw its wings' })
        await twoFrames(webdriver)
        const pageShot = await screenshot(display, join(shots, `${tag}-rest-page.png`))
        const drawn = await lightBox(pageShot, wing, { except: 'magenta' })
        for (const side of ['left', 'right', 'top', 'bottom'])
          near(companion[side], drawn[side], ppp, `the host's companion ${side} against the page's`)
      }

      // The hover zone is the shape: its right end, past an unzoomed zone's, widens it.
      await movers.xtest(display, { x: Math.round(centre + 120 * ppp), y: Math.round(10 * ppp) })
      await zoneWidthBecomes(webdriver, REST.width + 16, 'the notch to widen under the pointer')
      // A person's click comes a moment after the notch widens, when its resting wings are handed back.
      await sleep(300)
      await xrun(display, 'xdotool', ['click', '1'])
      await zoneWidthBecomes(webdriver, 440, 'the click to open the composer')
      await movers.xtest(display, { x: 40, y: SCREEN.height - 40 })

      const view = await webdriver.executeScript('return { width: innerWidth, height: innerHeight }')
      const boxes = {}
      for (const label of CONTROLS) {
        const box = await waitFor(
          () =>
            webdriver.executeScript(
              `const b = [...document.querySelectorAll('button')].find((e) =>
                 e.getAttribute('aria-label') === arguments[0] || e.textContent.trim() === arguments[0]);
               const r = b && b.getBoundingClientRect();
               return r && r.width > 0 && { left: r.left, right: r.right, top: r.top, bottom: r.bottom };`,
              label,
            ),
          { what: `the composer's "${label}"` },
        )
        boxes[label] = box
        const where = JSON.stringify(box)
        assert.ok(
          box.left >= 0 && box.right <= view.width,
          `"${label}" ${where} across the page ${view.width}`,
        )
        assert.ok(
          box.top >= 0 && box.bottom <= view.height,
          `"${label}" ${where} down the page ${view.height}`,
        )
        assert.ok(
          placed.x + box.left * ppp >= 0 && placed.x + box.right * ppp <= SCREEN.width,
          `"${label}" on screen`,
        )
      }
      // And it shows there: its letters drawn once the card has come down.
      const start = boxes['Start Focus']
      const onScreen = {
        x: Math.round(placed.x + start.left * ppp),
        y: Math.round(placed.y + start.top * ppp),
        width: Math.round((start.right - start.left) * ppp),
        height: Math.round((start.bottom - start.top) * ppp),
      }
      const composerShot = join(shots, `${tag}-composer.png`)
      await waitFor(
        async () => {
          await twoFrames(webdriver)
          await screenshot(display, composerShot)
          return (await lightPixels(composerShot, onScreen, { threshold: '25%', except: 'magenta' })) > 20
        },
        { timeoutMs: 10000, intervalMs: 300, what: `"Start Focus" drawn at ${JSON.stringify(onScreen)}` },
      )
    })
  })
}
