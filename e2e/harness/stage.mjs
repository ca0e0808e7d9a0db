// The world an app instance runs in: its own display, session bus and empty
// home/configuration folders, plus the environment that points the app at them.
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { startBus } from './bus.mjs';
import { startDisplay } from './display.mjs';
import { ProcessRegistry } from './procs.mjs';

const repoRoot = fileURLToPath(new URL('../../', import.meta.url));

/** The executable under test: `OMBREL_BIN`, else the CMake build output. */
export function appBinary() {
  return resolve(process.env.OMBREL_BIN ?? join(repoRoot, 'build/host/ombrel'));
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
];

/**
 * Starts a display and a session bus, makes fresh folders for the app and
 * returns { env, display, dirs, registry, stop }. `stop` ends every process
 * started for the stage (and their descendants) and removes the folders.
 */
export async function startStage({ withCompositor = true } = {}) {
  const registry = new ProcessRegistry();
  const root = mkdtempSync(join(tmpdir(), 'ombrel-e2e-'));
  const dirs = {
    root,
    home: join(root, 'home'),
    config: join(root, 'home/.config'),
    data: join(root, 'home/.local/share'),
    cache: join(root, 'home/.cache'),
    runtime: join(root, 'runtime'),
    bus: join(root, 'bus'),
  };
  for (const dir of Object.values(dirs)) mkdirSync(dir, { recursive: true, mode: 0o700 });

  const stop = async () => {
    try {
      await registry.stopAll();
    } finally {
      rmSync(root, { recursive: true, force: true });
    }
  };

  try {
    const { display } = await startDisplay(registry, { withCompositor });
    const bus = await startBus(registry, dirs.bus);
    const env = { ...process.env };
    for (const name of SCRUBBED) delete env[name];
    Object.assign(env, {
      DISPLAY: display,
      DBUS_SESSION_BUS_ADDRESS: bus.address,
      HOME: dirs.home,
      XDG_CONFIG_HOME: dirs.config,
      XDG_DATA_HOME: dirs.data,
      XDG_CACHE_HOME: dirs.cache,
      XDG_RUNTIME_DIR: dirs.runtime,
      GDK_BACKEND: 'x11',
      // No accessibility bus on this private session; GTK would only warn about it.
      NO_AT_BRIDGE: '1',
      LANG: 'C.UTF-8',
    });
    return { env, display, dirs, bus, registry, stop };
  } catch (error) {
    await stop();
    throw error;
  }
}
