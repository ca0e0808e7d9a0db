// A private X display as a person's desktop has it: Xvfb with the laptop-sized
// screen the placement rules are written for, an EWMH window manager (keep-above,
// sticky, skip-taskbar) and a compositor (without one, transparent windows are black).
// openbox by default; GNOME's, KDE's and Xfce's managers, or GNOME Shell itself, on request
// (OMBREL_E2E_WM or the stage's `windowManager`).
import { execFile } from 'node:child_process'
import { mkdirSync, writeFileSync } from 'node:fs'
import { join } from 'node:path'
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
 * How each window manager is started, and whether it composites by itself.
 * `composite` says whether the stage wants a compositor; a manager that has its
 * own takes the part of xcompmgr (mutter always composites on X11).
 */
export const WINDOW_MANAGERS = {
  openbox: { command: 'openbox', args: () => ['--sm-disable'], ownCompositor: false },
  mutter: { command: 'mutter', args: () => ['--x11', '--sm-disable'], ownCompositor: true },
  kwin_x11: {
    command: 'kwin_x11',
    args: () => [],
    ownCompositor: true,
    env: (composite) => ({ KWIN_COMPOSE: composite ? 'O2' : 'N' }),
  },
  xfwm4: {
    command: 'xfwm4',
    args: (composite) => [`--compositor=${composite ? 'on' : 'off'}`],
    ownCompositor: true,
  },
  // The whole shell, top bar included, as its X11 session runs it; it wants a system bus (the stage gives
  // it a private one) and opens in the overview, which `settle` leaves as a person does, with Escape.
  'gnome-shell': {
    command: 'gnome-shell',
    args: () => ['--x11', '--replace'],
    ownCompositor: true,
    systemBus: true,
    env: () => ({ XDG_CURRENT_DESKTOP: 'GNOME', XDG_SESSION_TYPE: 'x11', GSETTINGS_BACKEND: 'keyfile' }),
    prepare: gnomeQuietBanners,
    settle: leaveGnomeOverview,
  },
}

// The shell's start-up notices (no screen lock without GDM, a session run as root) come as banners over the
// top centre, where the notch is, and stay while the pointer is on them: the stage shows none. Its settings
// come from a key file under the stage's configuration folder (no dconf service on a private bus).
function gnomeQuietBanners(env) {
  const folder = join(env.XDG_CONFIG_HOME, 'glib-2.0/settings')
  mkdirSync(folder, { recursive: true })
  writeFileSync(join(folder, 'keyfile'), '[org/gnome/desktop/notifications]\nshow-banners=false\n')
}

const gnomeShellProperty = (env, name) =>
  run(
    'gdbus',
    [
      'call',
      '--session',
      '--dest',
      'org.gnome.Shell',
      '--object-path',
      '/org/gnome/Shell',
      '--method',
      'org.freedesktop.DBus.Properties.Get',
      'org.gnome.Shell',
      name,
    ],
    { env, timeout: 5000 },
  ).then(
    ({ stdout }) => stdout.trim(),
    () => null, // not on the bus yet
  )

async function leaveGnomeOverview(display, env) {
  await waitFor(async () => (await gnomeShellProperty(env, 'OverviewActive')) === '(<true>,)', {
    timeoutMs: 30000,
    intervalMs: 200,
    what: "GNOME Shell's overview at start",
  })
  await waitFor(
    async () => {
      await xrun(display, 'xdotool', ['key', 'Escape'])
      return (await gnomeShellProperty(env, 'OverviewActive')) === '(<false>,)'
    },
    { timeoutMs: 15000, intervalMs: 300, what: "Escape to leave GNOME Shell's overview" },
  )
}

export function windowManagerNamed(name) {
  const manager = WINDOW_MANAGERS[name]
  if (!manager) throw new Error(`unknown window manager ${name}`)
  return manager
}

/** The window manager a stage starts unless told otherwise. */
export const defaultWindowManager = () => process.env.OMBREL_E2E_WM || 'openbox'

/** Starts Xvfb with the stage's screen on a display number it picks itself; resolves with ":N". */
export async function startXvfb(registry) {
  const { width, height, depth } = SCREEN
  // -displayfd: Xvfb chooses a free display number and writes it once it accepts clients.
  const xvfb = registry.spawn(
    'Xvfb',
    'Xvfb',
    ['-displayfd', '3', '-screen', '0', `${width}x${height}x${depth}`, '-nolisten', 'tcp', '-noreset'],
    { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] },
  )
  const [number] = await waitForLine(xvfb, xvfb.stdio[3], /^(\d+)$/, 15000, 'Xvfb')
  return `:${number}`
}

/**
 * Starts Xvfb on a display number it picks itself, then the window manager and
 * (unless the manager composites by itself) xcompmgr, and waits until both own
 * their selections. `env` holds the session bus some managers need.
 */
export async function startDisplay(
  registry,
  { withCompositor = true, windowManager = defaultWindowManager(), env: baseEnv = process.env } = {},
) {
  const manager = windowManagerNamed(windowManager)
  const display = await startXvfb(registry)
  const env = { ...baseEnv, DISPLAY: display }

  manager.prepare?.(env)
  const wm = registry.spawn(windowManager, manager.command, manager.args(withCompositor), {
    env: { ...env, ...manager.env?.(withCompositor) },
  })
  await waitFor(() => xprobe(display, 'wm').then((out) => out === 'yes'), {
    timeoutMs: 30000,
    intervalMs: 100,
    what: `${windowManager} on ${display} (${wm.stderrText})`,
  })
  await manager.settle?.(display, env)

  if (withCompositor && manager.ownCompositor) {
    await waitFor(() => xprobe(display, 'composited').then((out) => out === 'yes'), {
      timeoutMs: 15000,
      intervalMs: 100,
      what: `${windowManager}'s compositor on ${display} (${wm.stderrText})`,
    })
  } else if (withCompositor) {
    const xcompmgr = registry.spawn('xcompmgr', 'xcompmgr', [], { env })
    await waitFor(() => xprobe(display, 'composited').then((out) => out === 'yes'), {
      timeoutMs: 15000,
      intervalMs: 100,
      what: `xcompmgr on ${display} (${xcompmgr.stderrText})`,
    })
  }
  return { display }
}
