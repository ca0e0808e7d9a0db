// The notch while the screens change under a running Ombrel (RandR monitors, as `xrandr --setmonitor`
// makes them): a monitor split in two, the primary switched to the other half, a narrower primary screen,
// and back. The notch window and the wings' window follow the primary screen's top centre together, and
// the notch is hovered where it now shows. Likewise when a top panel appears, grows and goes.
import { join } from 'node:path'
import { describe, it } from 'node:test'
import { xrun } from './harness/display.mjs'
import { useApp } from './harness/fixture.mjs'
import { movers } from './harness/notch.mjs'
import { zoneWidthBecomes } from './harness/page.mjs'
import { waitFor } from './harness/procs.mjs'
import { screenshot, shotsFolder } from './harness/screen.mjs'
import { findWindow, windowGeometry, workAreaTop } from './harness/x11.mjs'
import { startXfcePanel } from './harness/xfcePanel.mjs'

// Halves of the 1512 × 982 screen, and a 1280-point screen in its place (millimetres are xrandr's).
const LEFT = '756/200x982/260+0+0'
const RIGHT = '756/200x982/260+756+0'
const NARROW = '1280/339x982/260+0+0'

describe('screens that change while Ombrel runs', () => {
  const app = useApp()
  const xrandr = (...args) => xrun(app.stage.display, 'xrandr', args)
  const windows = {}

  async function centres() {
    const { display } = app.stage
    windows.notch ??= await findWindow(display, app.appPid, 'Ombrel')
    // The host's wings play while the notch rests over a compositor.
    windows.wings ??= await findWindow(display, app.appPid, 'Ombrel wings')
    const notch = await windowGeometry(display, windows.notch)
    const wings = await windowGeometry(display, windows.wings)
    return {
      notch: notch.x + notch.width / 2,
      wings: wings.x + wings.width / 2,
      top: notch.y,
      shown: wings.mapped,
    }
  }

  // The wings' window covers the shape and the first-run hint under it, which may stand a little off centre;
  // left behind, it would be hundreds of points away.
  const followsTo = (centre, what, top = 0) =>
    waitFor(
      async () => {
        const now = await centres()
        return (
          now.notch === centre && Math.abs(now.wings - centre) <= 8 && now.top === top && now.shown && now
        )
      },
      { timeoutMs: 8000, intervalMs: 100, what: `${what}: both windows centred at x ${centre}` },
    ).catch(async (error) => {
      throw new Error(`${error.message}; they are at ${JSON.stringify(await centres())}`, { cause: error })
    })

  it('follows the primary screen through a split, a switch of primary, a narrower screen and back', async () => {
    await followsTo(756, 'at start')
    const steps = [
      [
        'the screen split in two, the right half primary',
        [
          ['--setmonitor', 'left', LEFT, 'none'],
          ['--setmonitor', '*right', RIGHT, 'none'],
        ],
        756 + 378,
      ],
      [
        'the primary switched to the left half',
        [
          ['--delmonitor', 'left'],
          ['--setmonitor', '*left', LEFT, 'none'],
        ],
        378,
      ],
      [
        'one screen again',
        [
          ['--delmonitor', 'left'],
          ['--delmonitor', 'right'],
        ],
        756,
      ],
      ['a 1280-point primary screen', [['--setmonitor', '*narrow', NARROW, 'screen']], 640],
      ['back to 1512 points', [['--delmonitor', 'narrow']], 756],
    ]
    for (const [what, commands, centre] of steps) {
      for (const args of commands) await xrandr(...args)
      await followsTo(centre, what)
      await screenshot(app.stage.display, join(shotsFolder(), `screens-${centre}.png`))
      // The zone hangs from where the notch now shows.
      await movers.xtest(app.stage.display, { x: centre, y: 20 })
      await zoneWidthBecomes(app.webdriver, 270, `the notch hovered at x ${centre} (${what})`)
      await movers.xtest(app.stage.display, { x: 200, y: 700 })
      await zoneWidthBecomes(app.webdriver, 254, `the notch left (${what})`)
    }
  })

  it('hangs below a top panel that appears, grows and goes while it runs', async () => {
    const { display } = app.stage
    const hoveredAt = async (top, what) => {
      await followsTo(756, what, top)
      await movers.xtest(display, { x: 756, y: top + 20 })
      await zoneWidthBecomes(
        app.webdriver,
        270,
        `the notch hovered below the panel's ${top} points (${what})`,
      )
      await movers.xtest(display, { x: 200, y: 700 })
      await zoneWidthBecomes(app.webdriver, 254, `the notch left (${what})`)
    }
    await hoveredAt(0, 'before any panel')
    // What the panel reserves: its size and its border.
    const reservedBeyond = (points, what) =>
      waitFor(
        async () => {
          const top = await workAreaTop(display)
          return top > points && top
        },
        { what },
      )
    const panel = await startXfcePanel(app.stage)
    const first = await reservedBeyond(0, 'the panel to reserve the top')
    await hoveredAt(first, 'a panel appeared')
    await screenshot(display, join(shotsFolder(), 'screens-panel.png'))
    await panel.setSize(48)
    await hoveredAt(await reservedBeyond(first, 'the grown panel to reserve more'), 'the panel grew')
    await panel.stop()
    await waitFor(async () => (await workAreaTop(display)) === 0, { what: 'the top to be free again' })
    await hoveredAt(0, 'the panel went')
  })
})
