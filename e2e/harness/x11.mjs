// Reading and driving the X display from outside the app, the way a person
// (or another application) sees it.
import { fileURLToPath } from 'node:url'
import { onLines, waitFor, waitForLine } from './procs.mjs'
import { xrun } from './display.mjs'

const helperScript = fileURLToPath(new URL('./helper_window.py', import.meta.url))
const movesScript = fileURLToPath(new URL('./window_moves.py', import.meta.url))

/** Ids of the visible top-level windows of process `pid` whose title matches `name` (a pattern). */
async function visibleWindows(display, pid, name) {
  const out = await xrun(display, 'xdotool', [
    'search',
    '--all',
    '--onlyvisible',
    '--pid',
    String(pid),
    '--name',
    name,
  ])
  return out.split('\n').filter(Boolean).map(Number)
}

/** The visible top-level window of process `pid` titled `title` (X id as a number). */
export async function findWindow(display, pid, title) {
  return waitFor(
    async () => {
      const ids = await visibleWindows(display, pid, `^${title}$`)
      return ids.length === 1 ? ids[0] : null
    },
    { timeoutMs: 10000, intervalMs: 100, what: `one visible window "${title}" of pid ${pid}` },
  )
}

/** The window the window manager has active (X id as a number). */
export async function activeWindow(display) {
  const out = await xrun(display, 'xprop', ['-root', '_NET_ACTIVE_WINDOW'])
  return Number.parseInt(out.split('#')[1], 16)
}

/** Waits until window `id` is the active one (the bound is for a loaded machine: the wait ends when it is). */
export function waitForActive(display, id, what) {
  return waitFor(async () => (await activeWindow(display)) === id, { timeoutMs: 30000, what })
}

/** Ids of every window of process `pid` titled `title`, mapped or not. */
export async function windowsTitled(display, pid, title) {
  const out = await xrun(display, 'xdotool', [
    'search',
    '--all',
    '--pid',
    String(pid),
    '--name',
    `^${title}$`,
  ]).catch(
    () => '', // xdotool fails when nothing matches
  )
  return out.split('\n').filter(Boolean).map(Number)
}

/** Absolute position and size of a window's client area, from xwininfo. */
export async function windowGeometry(display, id) {
  const out = await xrun(display, 'xwininfo', ['-id', String(id)])
  const field = (label) => Number(out.match(new RegExp(`${label}:\\s+(-?\\d+)`))[1])
  return {
    x: field('Absolute upper-left X'),
    y: field('Absolute upper-left Y'),
    width: field('Width'),
    height: field('Height'),
    mapped: /Map State:\s+IsViewable/.test(out),
  }
}

/** The top of the work area the window manager announces (_NET_WORKAREA), or null before it has one. */
export async function workAreaTop(display) {
  const out = await xrun(display, 'xprop', ['-root', '_NET_WORKAREA'])
  const match = out.match(/=\s*(-?\d+),\s*(-?\d+)/)
  return match ? Number(match[2]) : null
}

/** Managed windows from bottom to top, as the window manager stacks them. */
export async function stackingOrder(display) {
  const out = await xrun(display, 'xprop', ['-root', '_NET_CLIENT_LIST_STACKING'])
  return (out.split('#')[1] ?? '')
    .split(',')
    .map((id) => Number.parseInt(id.trim(), 16))
    .filter(Number.isFinite)
}

/** Warps the pointer to (x, y) and clicks the left button there. */
export async function clickAt(display, x, y) {
  await xrun(display, 'xdotool', ['mousemove', '--sync', String(x), String(y), 'click', '1'])
}

/**
 * Maps a magenta helper window at the given rectangle (with `wmClass` as its
 * WM_CLASS class, when given). Resolves with its X id, geometry, `clicks()`,
 * the root coordinates of every press it has seen, and `keys()`, the names of
 * the keys it received.
 */
export async function openHelperWindow(stage, { x, y, width, height, wmClass }) {
  const child = stage.registry.spawn(
    'helper window',
    '/usr/bin/python3',
    [helperScript, ...[x, y, width, height].map(String), ...(wmClass ? [wmClass] : [])],
    {
      env: stage.env,
    },
  )
  const seen = []
  const keys = []
  onLines(child.stdout, (line) => {
    const click = line.match(/^click (-?\d+) (-?\d+)$/)
    if (click) seen.push({ x: Number(click[1]), y: Number(click[2]) })
    const key = line.match(/^key (\S+)$/)
    if (key) keys.push(key[1])
  })
  const match = await waitForLine(
    child,
    child.stdout,
    /^ready (\d+) (-?\d+) (-?\d+) (\d+) (\d+)$/,
    10000,
    'helper window',
  )
  const [, id, gx, gy, gw, gh] = match.map(Number)
  return { id, x: gx, y: gy, width: gw, height: gh, clicks: () => [...seen], keys: () => [...keys] }
}

/**
 * Follows window `id` from outside as its events arrive (harness/window_moves.py). Resolves, once it listens,
 * with `at` (its position then) and `next(match, what)`, which resolves with the first report from now on
 * that `match` accepts: { at: { x, y } } for a move, { grab: true } or { grab: false } for the keyboard
 * taken by a grab (a window manager's move) or given back. Waits are bounded only by `timeoutMs`, far
 * beyond what a loaded machine needs: each ends on the event it waits for.
 */
export async function watchWindowMoves(stage, id, { timeoutMs = 30000 } = {}) {
  const child = stage.registry.spawn('window moves', '/usr/bin/python3', [movesScript, String(id)], {
    env: stage.env,
  })
  const waiting = new Set()
  const report = (line) => {
    const at = line.match(/^at (-?\d+) (-?\d+)$/)
    if (at) return { at: { x: Number(at[1]), y: Number(at[2]) } }
    if (line === 'grabbed' || line === 'ungrabbed') return { grab: line === 'grabbed' }
    return null
  }
  onLines(child.stdout, (line) => {
    const seen = report(line)
    if (seen) for (const waiter of [...waiting]) waiter(seen)
  })
  const [, x, y] = (
    await waitForLine(child, child.stdout, /^ready (-?\d+) (-?\d+)$/, 10000, 'window moves')
  ).map(Number)
  return {
    at: { x, y },
    next(match, what) {
      return new Promise((resolve, reject) => {
        const timer = setTimeout(() => {
          waiting.delete(waiter)
          reject(new Error(`no ${what} within ${timeoutMs} ms`))
        }, timeoutMs)
        const waiter = (seen) => {
          if (!match(seen)) return
          clearTimeout(timer)
          waiting.delete(waiter)
          resolve(seen)
        }
        waiting.add(waiter)
      })
    },
    stop: () => stage.registry.stopTree(child.pid),
  }
}

/**
 * The window's icons (_NET_WM_ICON) as { width, height, rgba } with the pixels as straight RGBA bytes,
 * rows top to bottom; empty when it has none.
 */
export async function windowIcons(display, id) {
  const out = await xrun(display, 'xprop', [
    '-id',
    String(id),
    '-notype',
    '-f',
    '_NET_WM_ICON',
    '32c',
    '_NET_WM_ICON',
  ])
  const values = (out.split('=')[1] ?? '')
    .split(',')
    .map((v) => Number(v.trim()))
    .filter(Number.isFinite)
  const icons = []
  for (let at = 0; at + 2 <= values.length;) {
    const [width, height] = values.slice(at, at + 2)
    const argb = values.slice(at + 2, at + 2 + width * height)
    const rgba = Buffer.alloc(width * height * 4)
    argb.forEach((v, i) => rgba.writeUInt32BE(((v << 8) | (v >>> 24)) >>> 0, i * 4))
    icons.push({ width, height, rgba })
    at += 2 + width * height
  }
  return icons
}

/** Every top-level window of process `pid` that is on screen and managed (override-redirect ones left out). */
export async function managedWindows(display, pid) {
  const managed = []
  for (const id of await visibleWindows(display, pid, '')) {
    const info = await xrun(display, 'xwininfo', ['-id', String(id)])
    if (!/Override Redirect State:\s+yes/.test(info)) managed.push(id)
  }
  return managed
}
