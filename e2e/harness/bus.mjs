// A private D-Bus session bus per run, from our own configuration. We start
// dbus-daemon ourselves (not dbus-run-session, which does not pass SIGTERM on)
// so teardown can stop it by its PID.
import { execFile } from 'node:child_process'
import { existsSync, readdirSync } from 'node:fs'
import { join } from 'node:path'
import { fileURLToPath } from 'node:url'
import { promisify } from 'node:util'
import { onLines, waitForLine } from './procs.mjs'

const configFile = fileURLToPath(new URL('../dbus/session.conf', import.meta.url))

// sun_path holds 108 bytes, the terminating zero among them.
export const MAX_SOCKET_PATH = 107

/**
 * Starts the bus with its socket `name` inside `dir` (a stage's `sockets` folder); resolves with its
 * address. The same configuration serves as a private system bus for a desktop shell that wants one
 * (GNOME Shell).
 */
export async function startBus(registry, dir, name = 'bus') {
  const socket = join(dir, name)
  if (Buffer.byteLength(socket) > MAX_SOCKET_PATH) {
    throw new Error(
      `the bus socket's path is ${Buffer.byteLength(socket)} bytes, more than a socket takes: ${socket}`,
    )
  }
  const daemon = registry.spawn(`dbus-daemon (${name})`, 'dbus-daemon', [
    `--config-file=${configFile}`,
    '--nofork',
    '--nopidfile',
    `--address=unix:path=${socket}`,
    '--print-address=1',
  ])
  const [address] = await waitForLine(daemon, daemon.stdout, /^unix:\S+$/, 10000, 'dbus-daemon')
  return { address, pid: daemon.pid }
}

const run = promisify(execFile)

/** Whether `name` has an owner on the session bus `env` names. */
export async function busHasOwner(env, name) {
  const { stdout } = await run(
    'gdbus',
    [
      'call',
      '--session',
      '--dest',
      'org.freedesktop.DBus',
      '--object-path',
      '/org/freedesktop/DBus',
      '--method',
      'org.freedesktop.DBus.NameHasOwner',
      name,
    ],
    { env },
  )
  return stdout.includes('true')
}

/** A desktop service's program that lives in an architecture folder of /usr/lib, from package `pkg`. */
export function archLibProgram(relative, pkg) {
  for (const folder of readdirSync('/usr/lib')) {
    const program = join('/usr/lib', folder, relative)
    if (existsSync(program)) return program
  }
  throw new Error(`no ${relative} under /usr/lib: install ${pkg}`)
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
