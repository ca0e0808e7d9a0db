// Wayland sessions as stages: each compositor starts with its Xwayland, a native window beneath the notch
// gets the clicks and keys of the stage's input, and the app starts through Xwayland with its page ready.
import assert from 'node:assert/strict'
import { join } from 'node:path'
import { describe, it } from 'node:test'
import { useApp } from './harness/fixture.mjs'
import { hostValue } from './harness/page.mjs'
import { waitFor } from './harness/procs.mjs'
import { shotsFolder } from './harness/screen.mjs'
import { openWaylandWindow } from './harness/waylandWindow.mjs'
import { findWindow, windowGeometry } from './harness/x11.mjs'

// Left of the notch's 520-pixel-wide window wherever a compositor puts it, and below its top edge.
const BESIDE = { x: 200, y: 640 }

// `listsToplevels`: the compositor offers the wlroots foreign-toplevel list, which names native windows;
// without it only Xwayland's _NET_ACTIVE_WINDOW tells, which names X clients alone.
const COMPOSITORS = [
  { compositor: 'kwin_wayland', listsToplevels: false },
  { compositor: 'sway', listsToplevels: true },
  { compositor: 'mutter', listsToplevels: false },
]

for (const { compositor, listsToplevels } of COMPOSITORS) {
  describe(`a Wayland session under ${compositor}`, () => {
    const app = useApp({ stage: { wayland: compositor } })

    it('a native window gets the clicks and typed keys of the stage’s pointer and keyboard', async () => {
      const { input } = app.stage.wayland
      const native = await openWaylandWindow(app.stage, 'org.example.NativeEditor')
      // A nested mutter may hand a window that the pointer has just entered a stale position: move again
      // until the window itself sees the pointer there.
      await waitFor(
        async () => {
          await input.move(BESIDE.x, BESIDE.y)
          const seen = native.pointer()
          return seen?.x === BESIDE.x && seen?.y === BESIDE.y
        },
        { intervalMs: 200, what: `the native window to see the pointer at ${BESIDE.x},${BESIDE.y}` },
      )
      await input.click(1)
      await waitFor(() => native.clicks().length > 0, { what: 'the click to reach the native window' })
      assert.deepEqual(native.clicks(), [BESIDE])
      await input.type('Hi')
      await input.key('Return')
      await waitFor(() => native.keys().includes('Return'), { what: 'the typed keys to reach it' })
      // xdotool presses Shift for a capital; wtype sends the capital alone.
      assert.deepEqual(
        native.keys().filter((name) => !name.startsWith('Shift')),
        ['H', 'i', 'Return'],
      )
      if (listsToplevels) {
        // The focus guard's question: the application in front is the native window the user clicked.
        await waitFor(
          async () => (await hostValue(app.webdriver, 'frontmost_app')) === 'org.example.NativeEditor',
          { what: 'the front application to be the native window' },
        )
      }
    })

    it('the app starts through Xwayland, maps its notch window and its page reports ready', async (t) => {
      assert.equal(app.initialState.zone.width, 254, 'the resting notch zone')
      assert.equal(
        await hostValue(app.webdriver, 'frontmost_visibility'),
        listsToplevels ? 'all' : 'x11-only',
        'what the desktop tells the focus guard',
      )
      const notch = await findWindow(app.stage.display, app.appPid, 'Ombrel')
      const box = await windowGeometry(app.stage.display, notch)
      t.diagnostic(`notch window on Xwayland at ${box.x},${box.y} ${box.width}x${box.height}`)
      const shot = join(shotsFolder(), `wayland-${compositor}.png`)
      await app.stage.wayland.screenshot(shot)
      t.diagnostic(`scene: ${shot}`)
    })
  })
}
