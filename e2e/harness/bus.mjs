// A private D-Bus session bus per run, from our own configuration. We start
// dbus-daemon ourselves (not dbus-run-session, which does not pass SIGTERM on)
// so teardown can stop it by its PID.
import { fileURLToPath } from 'node:url'
import { join } from 'node:path'
import { waitForLine } from './procs.mjs'

const configFile = fileURLToPath(new URL('../dbus/session.conf', import.meta.url))

/** Starts the bus with its socket inside `dir`; resolves with its address. */
export async function startBus(registry, dir) {
  const daemon = registry.spawn('dbus-daemon', 'dbus-daemon', [
    `--config-file=${configFile}`,
    '--nofork',
    '--nopidfile',
    `--address=unix:path=${join(dir, 'bus')}`,
    '--print-address=1',
  ])
  const [address] = await waitForLine(daemon, daemon.stdout, /^unix:\S+$/, 10000, 'dbus-daemon')
  return { address, pid: daemon.pid }
}
