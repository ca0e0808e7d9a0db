// The status item's life on the session bus: it registers with whichever StatusNotifierWatcher runs (one
// that starts after the program, one that was there first even when the indicator library's own bus
// lookup answers late), rebuilding its menu at every status change leaves nothing on stderr, and on a real
// xfce4-panel its figure stays visible when the panel switches between its light and dark look.
import assert from 'node:assert/strict'
import { execFile, execFileSync } from 'node:child_process'
import { join } from 'node:path'
import { fileURLToPath } from 'node:url'
import { promisify } from 'node:util'
import { describe, it } from 'node:test'
import { startBus } from './harness/bus.mjs'
import { useApp } from './harness/fixture.mjs'
import { hostValue } from './harness/page.mjs'
import { waitFor, waitForLine } from './harness/procs.mjs'
import { appBinary, freshHome } from './harness/stage.mjs'
import { screenshot } from './harness/screen.mjs'
import { itemProperties, menuLabels, startTrayWatcher } from './harness/tray.mjs'
import { PANEL_HEIGHT, startXfcePanel } from './harness/xfcePanel.mjs'

const app = useApp({ beforeLaunch: startTrayWatcher })
const lateBusSource = fileURLToPath(new URL('./harness/late_indicator_bus.c', import.meta.url))

/** A program of its own on a session bus of its own, so it does not hand over to the journey's app. */
async function ownProgram(name, { env = {}, beforeStart } = {}) {
  const { env: homeEnv, dirs } = freshHome(app.stage, name)
  const bus = await startBus(app.stage.registry, dirs.runtime)
  const stage = { ...app.stage, env: { ...homeEnv, DBUS_SESSION_BUS_ADDRESS: bus.address } }
  const prepared = beforeStart ? await beforeStart(stage) : undefined
  const program = app.stage.registry.spawn(`ombrel (${name})`, appBinary(), ['--report-ready'], {
    env: { ...stage.env, ...env },
  })
  await waitForLine(program, program.stdout, /^ready$/, 30000, `the program (${name}) to load`)
  return { stage, program, dirs, prepared }
}

/** Builds the preload that makes the indicator library's session bus arrive late. */
function buildLateBus(dir) {
  const output = join(dir, 'late_indicator_bus.so')
  const flags = execFileSync('pkg-config', ['--cflags', '--libs', 'gio-2.0'], { encoding: 'utf8' })
  execFileSync('cc', ['-shared', '-fPIC', '-o', output, lateBusSource, ...flags.trim().split(/\s+/), '-ldl'])
  return output
}

const luminance = ([r, g, b]) => 0.2126 * r + 0.7152 * g + 0.0722 * b

/**
 * How the notification area at the panel's left end looks: its background (the commonest colour), whether
 * that is dark, and how far the ink that stands out most from it is in luminance.
 */
async function trayLook(display, file) {
  await screenshot(display, file)
  const { stdout } = await promisify(execFile)('convert', [
    file,
    '-crop',
    `48x${PANEL_HEIGHT}+0+0`,
    '-depth',
    '8',
    'txt:-',
  ])
  const pixels = [...stdout.matchAll(/: \((\d+),(\d+),(\d+)/g)].map((m) => m.slice(1, 4).map(Number))
  const counts = new Map()
  for (const pixel of pixels) counts.set(pixel.join(), (counts.get(pixel.join()) ?? 0) + 1)
  const background = [...counts.entries()]
    .sort((a, b) => b[1] - a[1])[0][0]
    .split(',')
    .map(Number)
  const contrast = Math.max(...pixels.map((p) => Math.abs(luminance(p) - luminance(background))))
  return { dark: luminance(background) < 128, contrast: Math.round(contrast) }
}

/** The menu's session entries: everything before its first separator. */
async function sessionEntries(stage, item, menuPath) {
  const labels = await menuLabels(stage, item, menuPath)
  return labels.slice(0, labels.indexOf('-'))
}

describe('the status item over its life', () => {
  it('registers with a watcher that starts after the program, offering its idle menu', async () => {
    const { stage, program } = await ownProgram('late-watcher')
    const watcher = await startTrayWatcher(stage)
    const item = await watcher.waitForItem()
    const { Id, Menu } = await itemProperties(stage, item)
    assert.equal(Id, 'main-tray')
    assert.deepEqual(await sessionEntries(stage, item, Menu), ['Start Focus'])
    assert.equal(program.exitCode, null, program.stderrText)
  })

  it('registers with a watcher that was there first although the library gets its bus late', async () => {
    const lateBus = buildLateBus(app.stage.root)
    const { stage, prepared: watcher } = await ownProgram('late-bus', {
      env: { LD_PRELOAD: lateBus, LATE_BUS_MS: '800' },
      beforeStart: startTrayWatcher,
    })
    const item = await watcher.waitForItem()
    const { Id, Menu } = await itemProperties(stage, item)
    assert.equal(Id, 'main-tray')
    assert.deepEqual(await sessionEntries(stage, item, Menu), ['Start Focus'])
  })

  it('stays visible on xfce4-panel while the panel switches live between its light and dark look', async () => {
    const { stage, prepared: panel } = await ownProgram('xfce-panel', { beforeStart: startXfcePanel })
    const shot = join(stage.root, 'xfce-panel.png')
    // Black on white would be 255; the panel's own text colours differ from its backgrounds by ~190.
    const visible = (look, dark) => look.dark === dark && look.contrast > 120
    let look = null
    const figureShows = (dark, timeoutMs) =>
      waitFor(async () => visible((look = await trayLook(stage.display, shot)), dark), {
        timeoutMs,
        intervalMs: 500,
        what: `the figure to show on the ${dark ? 'dark' : 'light'} panel`,
      }).catch((error) => {
        throw new Error(`${error.message}; last seen ${JSON.stringify(look)}`)
      })
    await figureShows(false, 20000)
    for (const dark of [true, false, true]) {
      await panel.setDark(dark)
      await figureShows(dark, 10000)
    }
  })

  it('follows every status change with a new menu and prints nothing while doing so', async () => {
    const item = await app.prepared.waitForItem()
    const { Menu } = await itemProperties(app.stage, item)
    const output = app.app.driverProcess.stderr
    let printed = ''
    const collect = (chunk) => {
      printed += chunk
    }
    output.on('data', collect)
    try {
      const cases = [
        ['running', ['Pause', 'Complete Session']],
        ['paused', ['Resume', 'Complete Session']],
        ['completed', []],
        ['break', ['Start Focus']],
        ['running', ['Pause', 'Complete Session']],
        ['idle', ['Start Focus']],
      ]
      for (const [status, entries] of cases) {
        assert.equal(await hostValue(app.webdriver, 'tray_status', { status }), null)
        await waitFor(
          async () => JSON.stringify(await sessionEntries(app.stage, item, Menu)) === JSON.stringify(entries),
          { what: `the menu for "${status}"` },
        )
      }
      // A late message about a released menu would come with the next main-loop turn: give it one.
      await new Promise((resolve) => setTimeout(resolve, 500))
    } finally {
      output.off('data', collect)
    }
    assert.doesNotMatch(printed, /CRITICAL|WARNING/, printed)
  })
})
