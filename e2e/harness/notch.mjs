// The notch panel from outside: the page's view of hover events and clicks, the
// pointer moved as a mouse (XTest motion) or warped, and the window manager's view
// of the panel's window.
import { fileURLToPath } from 'node:url'
import { xrun } from './display.mjs'
import { waitFor } from './procs.mjs'

const wmStateScript = fileURLToPath(new URL('./wm_state.py', import.meta.url))

/**
 * Starts recording, in the page, every "notch:hover" payload and every mouse
 * press (screen coordinates); returns nothing. Recording again clears the logs.
 */
export async function recordNotch(webdriver) {
  await webdriver.executeScript(`
    if (!window.__e2eNotchTap) {
      const shell = window.__ombrelShell;
      const deliver = shell.emit.bind(shell);
      shell.emit = (name, payload) => {
        if (name === 'notch:hover') window.__e2eHovers.push({ value: payload, at: performance.timeOrigin + performance.now() });
        return deliver(name, payload);
      };
      document.addEventListener('mousedown', (e) => window.__e2ePresses.push({ x: e.screenX, y: e.screenY }), true);
      window.__e2eNotchTap = true;
    }
    window.__e2eHovers = [];
    window.__e2ePresses = [];
  `)
}

/** The "notch:hover" payloads the page received since recording started, with their arrival times. */
export function hoverLog(webdriver) {
  return webdriver.executeScript('return window.__e2eHovers')
}

export async function hovers(webdriver) {
  return (await hoverLog(webdriver)).map((h) => h.value)
}

export function pagePresses(webdriver) {
  return webdriver.executeScript('return window.__e2ePresses')
}

/** Waits until the page has received exactly `expected` (fails early on anything else). */
export async function waitForHovers(webdriver, expected, what = `hovers ${JSON.stringify(expected)}`) {
  let last
  await waitFor(
    async () => {
      last = await hovers(webdriver)
      if (last.length > expected.length || last.some((v, i) => v !== expected[i])) {
        throw new Error(`got ${JSON.stringify(last)}`)
      }
      return last.length === expected.length
    },
    // A bound for a loaded machine; the wait ends as soon as the page has them.
    { timeoutMs: 30000, intervalMs: 20, what },
  ).catch((error) => {
    throw new Error(`${error.message} (page saw ${JSON.stringify(last)})`)
  })
}

export async function pointerAt(display) {
  const out = await xrun(display, 'xdotool', ['getmouselocation'])
  const [, x, y] = out.match(/x:(-?\d+) y:(-?\d+)/).map(Number)
  return { x, y }
}

// Two ways a pointer reaches a place: motion through the XTest device (as a mouse
// moves: the server reports raw motion) or a warp (no motion is reported).
// xdotool's --sync waits for the pointer to move, so a move to where it is already is skipped.
export const movers = {
  xtest: async (display, to) => {
    const from = await pointerAt(display)
    if (from.x === to.x && from.y === to.y) return
    await xrun(display, 'xdotool', [
      'mousemove_relative',
      '--sync',
      '--',
      String(to.x - from.x),
      String(to.y - from.y),
    ])
  },
  warp: async (display, to) => {
    const from = await pointerAt(display)
    if (from.x === to.x && from.y === to.y) return
    await xrun(display, 'xdotool', ['mousemove', '--sync', String(to.x), String(to.y)])
  },
}

/**
 * A press and release where the pointer is. The middle button (2) reaches the page
 * and focuses the window without opening the notch's card.
 */
export async function clickHere(display, button = 1) {
  await xrun(display, 'xdotool', ['click', String(button)])
}

/** Raw output of xprop for the named properties of a window. */
export function windowProps(display, id, ...names) {
  return xrun(display, 'xprop', ['-id', String(id), ...names])
}

/** Asks the window manager to take `state` ("above" or "sticky") away from window `id`. */
export async function dropWmState(display, id, state) {
  await xrun(display, '/usr/bin/python3', [wmStateScript, String(id), state])
}

/**
 * Takes keep-above and every-workspace away from window `id` as another program could, sees the manager drop
 * both, then waits for the app to have asked for both again.
 */
export async function overlayStatesComeBack(display, id) {
  const held = async () => {
    const now = await windowProps(display, id, '_NET_WM_STATE', '_NET_WM_DESKTOP')
    return {
      above: /_NET_WM_STATE_ABOVE/.test(now),
      everywhere: /_NET_WM_DESKTOP\(CARDINAL\) = 4294967295/.test(now),
    }
  }
  await dropWmState(display, id, 'above')
  await dropWmState(display, id, 'sticky')
  await waitFor(
    async () => {
      const now = await held()
      return !now.above && !now.everywhere
    },
    { timeoutMs: 2000, intervalMs: 20, what: 'the window manager to drop above and sticky' },
  )
  await waitFor(
    async () => {
      const now = await held()
      return now.above && now.everywhere
    },
    { timeoutMs: 4000, intervalMs: 100, what: 'the panel to re-assert above and sticky' },
  )
}

/** The window the manager reports as active. */
export async function activeWindow(display) {
  const out = await xrun(display, 'xprop', ['-root', '_NET_ACTIVE_WINDOW'])
  const match = out.match(/window id # (0x[0-9a-f]+)/i)
  return match ? Number.parseInt(match[1], 16) : 0
}

// GTK's pop-up menus are override-redirect windows straight under the root; the app's other
// root-level windows are 10 × 10 placeholders.
export async function menuWindows(display) {
  const out = await xrun(display, 'xwininfo', ['-root', '-children'])
  const found = []
  for (const line of out.split('\n')) {
    const match = line.match(
      /^\s+(0x[0-9a-f]+) "ombrel": \("ombrel" "Ombrel"\)\s+(\d+)x(\d+)\+(-?\d+)\+(-?\d+)/,
    )
    if (!match || match[2] === '10') continue
    const info = await xrun(display, 'xwininfo', ['-id', match[1]]).catch(() => '')
    if (!/Map State:\s+IsViewable/.test(info)) continue
    found.push({
      width: Number(match[2]),
      height: Number(match[3]),
      x: Number(match[4]),
      y: Number(match[5]),
    })
  }
  return found
}
