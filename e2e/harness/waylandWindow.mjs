// A native Wayland window beneath the notch (wayland_window.py): what it was clicked at and what keys it got.
import { fileURLToPath } from 'node:url'
import { onLines, waitForLine } from './procs.mjs'

const script = fileURLToPath(new URL('./wayland_window.py', import.meta.url))

/**
 * Opens the window on the stage's compositor, maximized, listed by `appId`; resolves once the compositor has laid it out with
 * { width, height, clicks(), keys(), focus(), pointer() } (clicks in output coordinates, focus the last
 * "in"/"out", pointer where it last saw the pointer move).
 */
export async function openWaylandWindow(stage, appId = 'e2e-wayland-window') {
  const child = stage.registry.spawn('Wayland window', '/usr/bin/python3', [script, appId], {
    env: { ...stage.env, WAYLAND_DISPLAY: stage.wayland.waylandDisplay },
  })
  const clicks = []
  const keys = []
  let focus = null
  let pointer = null
  onLines(child.stdout, (line) => {
    const click = line.match(/^click (-?\d+) (-?\d+)$/)
    if (click) clicks.push({ x: Number(click[1]), y: Number(click[2]) })
    const moved = line.match(/^pointer (-?\d+) (-?\d+)$/)
    if (moved) pointer = { x: Number(moved[1]), y: Number(moved[2]) }
    const key = line.match(/^key (\S+)$/)
    if (key) keys.push(key[1])
    const seen = line.match(/^focus (in|out)$/)
    if (seen) focus = seen[1]
  })
  const [, width, height] = (
    await waitForLine(child, child.stdout, /^ready (\d+) (\d+)$/, 20000, 'Wayland window')
  ).map(Number)
  return {
    width,
    height,
    clicks: () => [...clicks],
    keys: () => [...keys],
    focus: () => focus,
    pointer: () => pointer,
  }
}
