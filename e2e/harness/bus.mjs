// A private D-Bus session bus per run, from our own configuration. We start
// dbus-daemon ourselves (not dbus-run-session, which does not pass SIGTERM on)
// so teardown can stop it by its PID.
import { fileURLToPath } from 'node:url'
import { join } from 'node:path'
import { onLines, waitForLine } from './procs.mjs'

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

/**
 * Records every well-known name that gets an owner on `stage`'s bus from now on; resolves once listening
 * with { owned }, the names in the order they were taken.
 */
export async function watchBusNames(stage) {
  const monitor = stage.registry.spawn(
    'bus name watch',
    'gdbus',
    ['monitor', '--session', '--dest', 'org.freedesktop.DBus'],
    { env: stage.env },
  )
  const owned = []
  // ...NameOwnerChanged ('org.example.Name', '', ':1.7'): an owner where there was none.
  onLines(monitor.stdout, (line) => {
    const change = line.match(/NameOwnerChanged \('([^':][^']*)', '[^']*', '(:[^']+)'\)/)
    if (change) owned.push(change[1])
  })
  await waitForLine(monitor, monitor.stdout, /is owned by/, 10000, 'gdbus monitor')
  return { owned }
}
