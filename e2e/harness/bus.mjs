// A private D-Bus session bus per run, from our own configuration. We start
// dbus-daemon ourselves (not dbus-run-session, which does not pass SIGTERM on)
// so teardown can stop it by its PID.
import { fileURLToPath } from 'node:url'
import { join } from 'node:path'
import { waitForLine } from './procs.mjs'

const configFile = fileURLToPath(new URL('../dbus/session.conf', import.meta.url))

// sun_path holds 108 bytes, the terminating zero among them.
export const MAX_SOCKET_PATH = 107

/** Starts the bus with its socket inside `dir` (a stage's `sockets` folder); resolves with its address. */
export async function startBus(registry, dir) {
  const socket = join(dir, 'bus')
  if (Buffer.byteLength(socket) > MAX_SOCKET_PATH) {
    throw new Error(
      `the bus socket's path is ${Buffer.byteLength(socket)} bytes, more than a socket takes: ${socket}`,
    )
  }
  const daemon = registry.spawn('dbus-daemon', 'dbus-daemon', [
    `--config-file=${configFile}`,
    '--nofork',
    '--nopidfile',
    `--address=unix:path=${socket}`,
    '--print-address=1',
  ])
  const [address] = await waitForLine(daemon, daemon.stdout, /^unix:\S+$/, 10000, 'dbus-daemon')
  return { address, pid: daemon.pid }
}
