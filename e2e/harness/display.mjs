// A private X display as a person's desktop has it: Xvfb with the laptop-sized
// screen the placement rules are written for, an EWMH window manager (keep-above,
// sticky, skip-taskbar) and a compositor (without one, transparent windows are black).
import { execFile } from 'node:child_process'
import { fileURLToPath } from 'node:url'
import { promisify } from 'node:util'
import { waitFor, waitForLine } from './procs.mjs'

const run = promisify(execFile)
const probeScript = fileURLToPath(new URL('./x_probe.py', import.meta.url))

export const SCREEN = { width: 1512, height: 982, depth: 24 }

/** Runs an X client tool against `display` and returns its stdout. */
export async function xrun(display, command, args, timeoutMs = 10000) {
  const { stdout } = await run(command, args, {
    env: { ...process.env, DISPLAY: display },
    timeout: timeoutMs,
  })
  return stdout
}

/** Answers questions about the display that the stock X tools cannot (compositor, window stacking). */
export async function xprobe(display, ...args) {
  return (await xrun(display, '/usr/bin/python3', [probeScript, ...args])).trim()
}

/**
 * Starts Xvfb on a display number it picks itself, then openbox and xcompmgr,
 * and waits until the window manager and the compositor own their selections.
 */
export async function startDisplay(registry, { withCompositor = true } = {}) {
  const { width, height, depth } = SCREEN
  // -displayfd: Xvfb chooses a free display number and writes it once it accepts clients.
  const xvfb = registry.spawn(
    'Xvfb',
    'Xvfb',
    ['-displayfd', '3', '-screen', '0', `${width}x${height}x${depth}`, '-nolisten', 'tcp', '-noreset'],
    { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] },
  )
  const [number] = await waitForLine(xvfb, xvfb.stdio[3], /^(\d+)$/, 15000, 'Xvfb')
  const display = `:${number}`
  const env = { ...process.env, DISPLAY: display }

  const openbox = registry.spawn('openbox', 'openbox', ['--sm-disable'], { env })
  await waitFor(() => xprobe(display, 'wm').then((out) => out === 'yes'), {
    timeoutMs: 15000,
    intervalMs: 100,
    what: `openbox on ${display} (${openbox.stderrText})`,
  })

  if (withCompositor) {
    const xcompmgr = registry.spawn('xcompmgr', 'xcompmgr', [], { env })
    await waitFor(() => xprobe(display, 'composited').then((out) => out === 'yes'), {
      timeoutMs: 15000,
      intervalMs: 100,
      what: `xcompmgr on ${display} (${xcompmgr.stderrText})`,
    })
  }
  return { display }
}
