// The session's accessibility bus, as a desktop with a screen reader has it: at-spi2-core's launcher on
// the stage's session bus with org.a11y.Status IsEnabled set, and a pyatspi probe that reads and acts on
// the accessible tree as an assistive technology does.
import { execFile } from 'node:child_process'
import { fileURLToPath } from 'node:url'
import { promisify } from 'node:util'
import { waitFor } from './procs.mjs'

const run = promisify(execFile)
const LAUNCHER = '/usr/libexec/at-spi-bus-launcher'
const PROBE = fileURLToPath(new URL('./atspi_probe.py', import.meta.url))

const busctl = (env, ...args) => run('busctl', ['--user', ...args], { env, timeout: 10000 })

/** Sets one boolean of org.a11y.Status, as a screen reader's start-up (or the desktop's settings) does. */
export const setA11yStatus = (env, property, on) =>
  busctl(env, 'set-property', 'org.a11y.Bus', '/org/a11y/bus', 'org.a11y.Status', property, 'b', String(on))

/**
 * Starts the accessibility bus for `stage` and has the stage's apps use it (the stage turns GTK's bridge
 * off by default). `screenReader` also sets ScreenReaderEnabled, as Orca does when it starts.
 */
export async function startAccessibilityBus(stage, { screenReader = true } = {}) {
  for (const env of [stage.baseEnv, stage.env]) delete env.NO_AT_BRIDGE
  const env = stage.env
  // Its settings in memory: with the desktop's settings service absent, a write it cannot store is undone.
  const launcher = stage.registry.spawn('at-spi-bus-launcher', LAUNCHER, ['--launch-immediately'], {
    env: { ...env, GSETTINGS_BACKEND: 'memory' },
  })
  await waitFor(
    async () => {
      if (launcher.exitCode !== null) throw new Error(`at-spi-bus-launcher exited: ${launcher.stderrText}`)
      const { stdout } = await busctl(
        env,
        'call',
        'org.a11y.Bus',
        '/org/a11y/bus',
        'org.a11y.Bus',
        'GetAddress',
      )
      return stdout.includes('unix:')
    },
    { timeoutMs: 15000, what: 'the accessibility bus' },
  )
  await setA11yStatus(env, 'IsEnabled', true)
  if (screenReader) await setA11yStatus(env, 'ScreenReaderEnabled', true)
  // The registry daemon comes up on the accessibility bus on demand; its descendants are the stage's too.
  stage.registry.adoptTree(launcher.pid)
  return launcher
}

/**
 * Runs one probe command against the app's accessible tree; its JSON answer. Commands: `tree` (every
 * accessible of the app as {role, name, value, valuetext, text, states, live, actions, box}, the box on
 * the screen as [x, y, width, height]) and `act NAME [ACTION]` (performs the named accessible's action).
 */
export async function atspi(stage, ...args) {
  const { stdout } = await run('/usr/bin/python3', [PROBE, ...args.map(String)], {
    env: stage.env,
    timeout: 30000,
  })
  return JSON.parse(stdout)
}

/** Waits until `accept(tree)` returns something truthy for the app's tree; returns that. */
export async function waitForTree(stage, accept, what, timeoutMs = 20000) {
  let found = null
  await waitFor(
    async () => {
      found = accept(await atspi(stage, 'tree'))
      return Boolean(found)
    },
    { timeoutMs, intervalMs: 200, what },
  )
  return found
}
