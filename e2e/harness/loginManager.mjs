// A login manager of the tests' own on a private system bus: the app takes its sleep lock from it, and the
// test announces sleep and wake through it. Start it before the app, so the app finds the bus.
import { mkdirSync } from 'node:fs'
import { join } from 'node:path'
import { fileURLToPath } from 'node:url'
import { startBus } from './bus.mjs'
import { databaseFile } from './database.mjs'
import { collectRecords, waitFor, waitForLine } from './procs.mjs'

const managerScript = fileURLToPath(new URL('./login_manager.py', import.meta.url))

/**
 * Starts a system bus and the login manager on it, and points `stage.env` at that bus. `events` holds what
 * happened so far: { event: 'inhibit', lock, what, mode }, { event: 'released', lock, activeSession }.
 */
export async function startLoginManager(stage) {
  const dir = join(stage.sockets, 'system-bus')
  mkdirSync(dir, { mode: 0o700 })
  const bus = await startBus(stage.registry, dir)
  stage.env.DBUS_SYSTEM_BUS_ADDRESS = bus.address
  const child = stage.registry.spawn(
    'login manager',
    '/usr/bin/python3',
    [managerScript, databaseFile(stage.dirs)],
    { env: stage.env, stdio: ['pipe', 'pipe', 'pipe'] },
  )
  const events = collectRecords(child.stdout)
  await waitForLine(child, child.stdout, /^ready$/, 10000, 'login manager')
  const announce = (what) =>
    new Promise((resolve, reject) => child.stdin.write(`${what}\n`, (e) => (e ? reject(e) : resolve())))
  return {
    address: bus.address,
    events,
    sleep: () => announce('sleep'),
    wake: () => announce('wake'),
    /** Waits for the first event that `match` accepts after the first `skip` events; resolves with it. */
    waitForEvent(match, what, skip = 0) {
      return waitFor(() => events.slice(skip).find(match), { timeoutMs: 15000, what })
    },
  }
}
