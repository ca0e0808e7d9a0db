// The world an app instance runs in: its own display, session bus and empty
// home/configuration folders, plus the environment that points the app at them.
// Sockets (the buses', and whatever the app and its helpers open in their runtime folder) live apart, in
// a folder under /tmp: a socket's path must fit 108 bytes, which a folder under a long TMPDIR would not.
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join, resolve } from 'node:path'
import { fileURLToPath } from 'node:url'
import { startBus } from './bus.mjs'
import { startCompositor } from './compositors.mjs'
import { defaultWindowManager, startDisplay, windowManagerNamed } from './display.mjs'
import { ProcessRegistry } from './procs.mjs'

const repoRoot = fileURLToPath(new URL('../../', import.meta.url))

/** The executable under test: `OMBREL_BIN`, else the CMake build output. */
export function appBinary() {
  return resolve(process.env.OMBREL_BIN ?? join(repoRoot, 'build/host/ombrel'))
}

// Variables of the developer's session that would lead the app to their desktop.
const SCRUBBED = [
  'WAYLAND_DISPLAY',
  'XAUTHORITY',
  'DBUS_SESSION_BUS_ADDRESS',
  'XDG_SESSION_TYPE',
  'XDG_CURRENT_DESKTOP',
  'SESSION_MANAGER',
  'GNOME_KEYRING_CONTROL',
]

// Short whatever TMPDIR is.
const SOCKETS_ROOT = '/tmp'

/**
 * Starts a display and a session bus, makes fresh folders for the app and
 * returns { env, display, dirs, registry, stop, ... }. `stop` ends every
 * process started for the stage (and their descendants) and removes the folders.
 * `wayland` names a Wayland compositor (compositors.mjs) to run instead of Xvfb and a window manager:
 * `display` is then its Xwayland, and `wayland` holds its socket, input and screenshots.
 */
export async function startStage({
  withCompositor = true,
  windowManager = defaultWindowManager(),
  wayland,
} = {}) {
  const registry = new ProcessRegistry()
  const root = mkdtempSync(join(tmpdir(), 'ombrel-e2e-'))
  const sockets = mkdtempSync(join(SOCKETS_ROOT, 'ombrel-e2e-'))
  const busDir = join(sockets, 'bus')
  mkdirSync(busDir, { mode: 0o700 })

  const stop = async () => {
    try {
      await registry.stopAll()
    } finally {
      rmSync(root, { recursive: true, force: true })
      rmSync(sockets, { recursive: true, force: true })
    }
  }

  try {
    // The bus first: GNOME's and KDE's window managers want one.
    const bus = await startBus(registry, busDir)
    // Only for the manager: the app under test keeps the empty system bus below.
    const systemBus =
      !wayland && windowManagerNamed(windowManager).systemBus
        ? await startBus(registry, busDir, 'system')
        : null
    const base = { ...process.env }
    for (const name of SCRUBBED) delete base[name]
    const desktopEnv = {
      ...base,
      DBUS_SESSION_BUS_ADDRESS: bus.address,
      ...(systemBus && { DBUS_SYSTEM_BUS_ADDRESS: systemBus.address }),
      HOME: root,
      XDG_CONFIG_HOME: join(root, 'wm-config'),
    }
    const session = wayland ? await startCompositor(registry, wayland, { root, env: desktopEnv }) : null
    const { display } =
      session ?? (await startDisplay(registry, { withCompositor, windowManager, env: desktopEnv }))
    if (session) {
      // What a Wayland session gives its programs; the app still runs through Xwayland.
      Object.assign(base, { WAYLAND_DISPLAY: session.waylandDisplay, XDG_SESSION_TYPE: 'wayland' })
      if (session.xauthority) base.XAUTHORITY = session.xauthority
    }
    Object.assign(base, {
      DISPLAY: display,
      DBUS_SESSION_BUS_ADDRESS: bus.address,
      // Nothing listens here, so an app under test never takes a sleep lock from the machine's own
      // login manager; a test that wants one starts its own (loginManager.mjs).
      DBUS_SYSTEM_BUS_ADDRESS: `unix:path=${join(busDir, 'no-system-bus')}`,
      GDK_BACKEND: 'x11',
      // No accessibility bus on this private session; GTK would only warn about it.
      NO_AT_BRIDGE: '1',
      LANG: 'C.UTF-8',
    })
    const stage = { display, bus, registry, stop, root, sockets, baseEnv: base, wayland: session }
    const { env, dirs } = freshHome(stage, 'home')
    return Object.assign(stage, { env, dirs })
  } catch (error) {
    await stop()
    throw error
  }
}

/**
 * New, empty home and XDG folders under the stage (the runtime folder under its sockets' folder), and the environment that
 * points an app at them (so each launch can start from a first run).
 */
export function freshHome(stage, name) {
  const home = join(stage.root, name)
  const dirs = {
    home,
    config: join(home, '.config'),
    data: join(home, '.local/share'),
    cache: join(home, '.cache'),
    // Where sockets go: the stage's short folder.
    runtime: join(stage.sockets, name),
  }
  for (const dir of Object.values(dirs)) mkdirSync(dir, { recursive: true, mode: 0o700 })
  const env = {
    ...stage.baseEnv,
    HOME: dirs.home,
    XDG_CONFIG_HOME: dirs.config,
    XDG_DATA_HOME: dirs.data,
    XDG_CACHE_HOME: dirs.cache,
    XDG_RUNTIME_DIR: dirs.runtime,
  }
  return { env, dirs }
}
