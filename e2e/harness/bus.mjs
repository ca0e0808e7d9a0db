// A private D-Bus session bus per run, from our own configuration. We start
// dbus-daemon ourselves (not dbus-run-session, which does not pass SIGTERM on)
// so teardown can stop it by its PID.
import { fileURLToPath } from 'node:url'
import { join } from 'node:path'
import { waitForLine } from './procs.mjs'

const configFile = fileURLToPath(new URL('../dbus/session.conf', import.meta.url))

/**
 * Starts the bus with its socket `name` inside `dir`; resolves with its address. The same configuration
 * serves as a private system bus for a desktop shell that wants one (GNOME Shell).
 */
export async function startBus(registry, dir, name = 'bus') {
  const daemon = registry.spawn(`dbus-daemon (${name})`, 'dbus-daemon', [
    `--config-file=${configFile}`,
    '--nofork',
    '--nopidfile',
    `--address=unix:path=${join(dir, name)}`,
    '--print-address=1',
  ])
  const [address] = await waitForLine(daemon, daemon.stdout, /^unix:\S+$/, 10000, 'dbus-daemon')
  return { address, pid: daemon.pid }
}
