// The collapsed notch played by the host: once the shape rests, the page sends the host what the wings
// show over the next minute and sleeps, the host paints the companion and the countdown over the page,
// and the screen shows what the page would have drawn. Each state is photographed twice, once by the host
// (the default) and once by the page (told to draw the wings itself for good), with animations off so the
// companion stands still; the two pictures of the shape must match. Crops are kept in $OMBREL_SHOTS
// (default: a folder in the system's temp folder).
import assert from 'node:assert/strict'
import { execFile } from 'node:child_process'
import { existsSync, mkdirSync, writeFileSync } from 'node:fs'
import { join } from 'node:path'
import { after, before, describe, it } from 'node:test'
import { setTimeout as sleep } from 'node:timers/promises'
import { promisify } from 'node:util'
import { inPage } from './harness/database.mjs'
import { xrun } from './harness/display.mjs'
import { launchApp, quitApp } from './harness/driver.mjs'
import { waitForSettledApp } from './harness/page.mjs'
import { waitFor } from './harness/procs.mjs'
import { movers } from './harness/notch.mjs'
import { differingPixels, lightBox, screenshot, shotsFolder, watchDarkPoints } from './harness/screen.mjs'
import { appBinary, freshHome, startStage } from './harness/stage.mjs'

const run = promisify(execFile)
const shots = shotsFolder()

// The 1512-point screen centres the shape at x 756; it is 38 high, 254 wide at rest, 310 in a session.
// On a first run the hint hangs under it, its top 8 points below the shape.
// With the user's sizes (a notch 240 wide, a menu bar 32 high) a session's shape is 360 × 32.
const SHAPE = {
  first: { x: 629, y: 0, width: 254, height: 64 },
  everyday: { x: 629, y: 0, width: 254, height: 38 },
  paused: { x: 601, y: 0, width: 310, height: 38 },
  running: { x: 601, y: 0, width: 310, height: 38 },
  break: { x: 601, y: 0, width: 310, height: 38 },
  resized: { x: 576, y: 0, width: 360, height: 32 },
}
// The states that show a countdown, and the companion's part of each photograph (the left wing).
const COUNTDOWN_STATES = ['paused', 'running', 'break', 'resized']
const LEFT_WING = { paused: 100, running: 100, break: 100, resized: 110 }
const AWAY = { x: 200, y: 700 }
const IN_NOTCH = { x: 756, y: 20 }

let stage
const photos = { host: {}, page: {} }
// Whether the page's own drawing was hidden under the host's: hiding it changed nothing on screen.
const hiddenUnchanged = {}
// The shape's body through a hover (the host hands back, the shape widens) and the rest after it.
let handOver = null

async function crop(name, box) {
  const whole = join(shots, `wings-${name}-screen.png`)
  await screenshot(stage.display, whole)
  const path = join(shots, `wings-${name}.png`)
  await run('convert', [whole, '-crop', `${box.width}x${box.height}+${box.x}+${box.y}`, '+repage', path])
  return path
}

/** The box of the hint's letters under the shape in a first-run crop: the pixels lighter than its background. */
const textBox = (path) => lightBox(path, { x: 0, y: 40, width: 254, height: 24 }, { threshold: '55%' })

const hostPlays = (webdriver) => inPage(webdriver, 'return window.__ombrelWings?.getState() === true')

async function photograph(variant) {
  const { env, dirs } = freshHome(stage, variant)
  // Animations off: the companion stands still, so both photographs show the same frame.
  mkdirSync(join(dirs.config, 'gtk-3.0'), { recursive: true })
  writeFileSync(join(dirs.config, 'gtk-3.0', 'settings.ini'), '[Settings]\ngtk-enable-animations=0\n')
  await xrun(stage.display, 'xdotool', ['mousemove', String(AWAY.x), String(AWAY.y)])
  const app = await launchApp({ ...stage, env }, { binary: appBinary() })
  try {
    const { webdriver } = app
    await waitForSettledApp(webdriver)
    await inPage(webdriver, 'return window.__ombrelTimer && window.__ombrelWings ? true : null')
    if (variant === 'page') await inPage(webdriver, 'window.__ombrelWings.stop()')

    const settle = async () => {
      // The host takes over a moment after the shape stops; a page told to draw never hands over.
      if (variant === 'host') {
        await waitFor(() => hostPlays(webdriver), { timeoutMs: 10000, what: 'the host to take the wings' })
      }
      await sleep(1500)
    }
    // A running countdown changes every second: just before each photograph the session is set to end
    // half a second past a whole number of seconds from now, so both photographs read the same text.
    let endsIn = null
    const steady = async () => {
      if (endsIn === null) return
      await inPage(webdriver, `window.__ombrelTimer.merge({ endsAt: Date.now() + ${endsIn} })`)
      await sleep(300)
    }
    const shoot = async (state) => {
      await settle()
      await steady()
      photos[variant][state] = await crop(`${variant}-${state}`, SHAPE[state])
      if (variant !== 'host') return
      // With the page's own drawing hidden, the screen must not change: what shows is the host's.
      const hide = (visibility) =>
        inPage(
          webdriver,
          `for (const e of document.querySelectorAll("[data-collapsed], [data-first-run-hint]")) e.style.visibility = "${visibility}"`,
        )
      await hide('hidden')
      await sleep(600)
      await steady()
      const hidden = await crop(`${variant}-${state}-page-hidden`, SHAPE[state])
      hiddenUnchanged[state] = await differingPixels(photos.host[state], hidden, '3%')
      await hide('')
    }

    await shoot('first')
    if (variant === 'host') {
      // Inside the body, the body's first column (the page's own, never redrawn by the host) and the
      // top of the spacer: dark all along.
      const watched = watchDarkPoints(stage.display, 5000, [
        { x: 756, y: 3 },
        { x: 629, y: 12 },
        { x: 632, y: 30 },
        { x: 880, y: 20 },
      ])
      await movers.xtest(stage.display, IN_NOTCH)
      await sleep(1200)
      await movers.xtest(stage.display, AWAY)
      await waitFor(() => hostPlays(webdriver), { timeoutMs: 5000, what: 'the host to take the wings again' })
      handOver = await watched
    } else {
      // The first hover retires the hint for good.
      await movers.xtest(stage.display, IN_NOTCH)
      await sleep(1200)
      await movers.xtest(stage.display, AWAY)
    }
    await shoot('everyday')
    // A fixed remainder, however long starting took.
    await inPage(
      webdriver,
      'const t = window.__ombrelTimer; t.start("Write", 25); t.pause(); t.merge({ pausedRemainingMs: 1234000 })',
    )
    // The running card folds away by itself; the pointer stays away.
    await waitFor(
      async () =>
        (await inPage(webdriver, 'return document.querySelector("[data-mode]")?.dataset.mode')) ===
        'collapsed-session',
      { timeoutMs: 10000, what: 'the session to fold into the notch' },
    )
    await shoot('paused')

    // Resumed, the countdown runs in the notch.
    await inPage(webdriver, 'window.__ombrelTimer.resume()')
    endsIn = 1234500
    await shoot('running')

    // A break taken from the completion card folds back into the notch with its own countdown.
    const mode = () => inPage(webdriver, 'return document.querySelector("[data-mode]")?.dataset.mode')
    await inPage(webdriver, 'window.__ombrelTimer.complete()')
    await waitFor(async () => (await mode()) === 'expanded-completed', {
      timeoutMs: 10000,
      what: 'the completion card',
    })
    await inPage(webdriver, 'window.__ombrelTimer.startBreak(5)')
    endsIn = 299500
    await waitFor(async () => (await mode()) === 'collapsed-session', {
      timeoutMs: 10000,
      what: 'the break to fold into the notch',
    })
    await shoot('break')

    // Another notch and menu bar (as on a screen with a camera housing): the layout follows the sizes.
    await inPage(
      webdriver,
      "await bridge.db.setSetting('notchWidth', '240'); await bridge.db.setSetting('notchHeight', '32')",
    )
    // Once the shape has its new size, the host has handed the old layout back.
    await waitFor(
      async () =>
        (await inPage(
          webdriver,
          'const { width, height } = document.querySelector("[data-notch-shape]").getBoundingClientRect(); return `${width}x${height}`',
        )) === '360x32',
      { timeoutMs: 10000, what: 'the shape to take the new sizes' },
    )
    await shoot('resized')
  } finally {
    await quitApp(app)
    await stage.registry.stopTree(app.driverProcess.pid)
  }
}

describe('wings played by the host', () => {
  before(async () => {
    if (!existsSync(appBinary())) throw new Error(`no app binary at ${appBinary()}`)
    stage = await startStage()
    await photograph('host')
    await photograph('page')
  })
  after(async () => {
    await stage?.stop()
  })

  it('paints the resting shape itself: the page hidden beneath changes nothing', () => {
    assert.deepEqual(hiddenUnchanged, {
      first: 0,
      everyday: 0,
      paused: 0,
      running: 0,
      break: 0,
      resized: 0,
    })
  })

  it('hands the wings back and forth through a hover without the shape going undrawn', () => {
    assert.ok(handOver.samples > 100, `only ${handOver.samples} samples of the screen`)
    assert.deepEqual(handOver.lapses, [])
  })

  it('shows the companion exactly as the page draws it, the hint and every countdown within antialiasing', async () => {
    // The companion is drawn cell for cell (a face colour may round one level apart); only the
    // countdown's glyph edges may differ a little.
    assert.equal(
      await differingPixels(photos.host.everyday, photos.page.everyday, '1%'),
      0,
      'everyday shape differs',
    )
    // The hint is faint: its letters, drawn by each from the same font, must cover the same box (to a
    // pixel of antialiasing), and the shape above it must match as in the everyday state.
    const [hostHint, pageHint] = await Promise.all([textBox(photos.host.first), textBox(photos.page.first)])
    for (const key of ['left', 'right', 'bottom']) {
      assert.ok(
        Math.abs(hostHint[key] - pageHint[key]) <= 1,
        `hint ${key}: host ${JSON.stringify(hostHint)}, page ${JSON.stringify(pageHint)}`,
      )
    }
    const shapeOnly = async (from, name) => {
      const to = join(shots, `wings-${name}-first-shape.png`)
      await run('convert', [from, '-crop', '254x38+0+0', '+repage', to])
      return to
    }
    const firstShapes = [
      await shapeOnly(photos.host.first, 'host'),
      await shapeOnly(photos.page.first, 'page'),
    ]
    assert.equal(await differingPixels(...firstShapes, '1%'), 0, 'first run shape differs')
    for (const state of COUNTDOWN_STATES) {
      const [companionHost, companionPage] = ['host', 'page'].map((variant) =>
        join(shots, `wings-${variant}-${state}-companion.png`),
      )
      const { width, height } = SHAPE[state]
      const wing = `${LEFT_WING[state]}x${height}+0+0`
      await run('convert', [photos.host[state], '-crop', wing, '+repage', companionHost])
      await run('convert', [photos.page[state], '-crop', wing, '+repage', companionPage])
      assert.equal(await differingPixels(companionHost, companionPage, '1%'), 0, `${state} companion differs`)
      // The same text in the same place: its letters cover the same box, to a pixel of antialiasing. The
      // right wing is taken short of the shape's rounded corner, where the desktop shows.
      const rightWing = { x: width / 2, y: 0, width: width / 2 - 14, height: height - 3 }
      const [hostText, pageText] = await Promise.all(
        [photos.host[state], photos.page[state]].map((path) =>
          lightBox(path, rightWing, { threshold: '25%' }),
        ),
      )
      for (const key of ['left', 'right', 'top', 'bottom']) {
        assert.ok(
          Math.abs(hostText[key] - pageText[key]) <= 1,
          `${state} countdown ${key}: host ${JSON.stringify(hostText)}, page ${JSON.stringify(pageText)}`,
        )
      }
    }
    // The dimmed text of a paused session matches pixel for pixel but for its glyphs' edges.
    const pausedDiff = await differingPixels(photos.host.paused, photos.page.paused, '25%')
    assert.ok(pausedDiff <= 12, `${pausedDiff} pixels of the paused shape differ by more than 25 %`)
  })
})
