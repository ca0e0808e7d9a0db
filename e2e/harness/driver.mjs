// WebKitWebDriver on a free loopback port, launching the app binary itself:
// the driver starts the executable with `--automation`, and the app's view
// answers the automation session like a browser would.
import { readlinkSync } from 'node:fs'
import { createServer } from 'node:net'
import { Builder, Capabilities } from 'selenium-webdriver'
import { processTree, waitFor } from './procs.mjs'

const SESSION_TIMEOUT_MS = 45000

/** A TCP port on 127.0.0.1 that nobody listens on right now. */
export function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer()
    server.unref()
    server.once('error', reject)
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address()
      server.close(() => resolve(port))
    })
  })
}

async function startDriver(stage) {
  const port = await freePort()
  const driver = stage.registry.spawn(
    'WebKitWebDriver',
    'WebKitWebDriver',
    [`--port=${port}`, '--host=127.0.0.1'],
    {
      env: stage.env,
    },
  )
  const url = `http://127.0.0.1:${port}`
  await waitFor(
    async () => {
      if (driver.exitCode !== null) throw new Error(`exited: ${driver.stderrText}`)
      const response = await fetch(`${url}/status`)
      return response.ok
    },
    { timeoutMs: 10000, what: 'WebKitWebDriver to listen' },
  )
  return { url, process: driver }
}

/**
 * Launches the app through WebKitWebDriver. Resolves with the selenium driver
 * and the PID of the app process (a child of the driver).
 * `browserName` must equal the application name the app reports to the driver.
 */
export async function launchApp(stage, { binary, args = [], browserName = 'Ombrel' }) {
  const service = await startDriver(stage)
  const capabilities = new Capabilities({
    browserName,
    'webkitgtk:browserOptions': { binary, args: ['--automation', ...args] },
  })
  const session = new Builder()
    .disableEnvironmentOverrides()
    .usingServer(service.url)
    .withCapabilities(capabilities)
    .build()
  // The driver waits for ever on a browser that exits or never answers.
  let timer
  const timeout = new Promise((_, reject) => {
    timer = setTimeout(
      () => reject(new Error(`no answer within ${SESSION_TIMEOUT_MS} ms`)),
      SESSION_TIMEOUT_MS,
    )
  })
  let webdriver
  try {
    webdriver = await Promise.race([session, timeout])
  } catch (error) {
    session.catch(() => {}) // settles when teardown stops the driver
    throw new Error(
      `no session with ${binary}: ${error.message}\n--- driver stderr ---\n${service.process.stderrText}`,
      {
        cause: error,
      },
    )
  } finally {
    clearTimeout(timer)
  }
  // Remember the app and its WebKit processes now, so teardown finds them
  // even if the driver dies first and they are re-parented.
  stage.registry.adoptTree(service.process.pid)
  const appPid = childPid(service.process.pid, binary)
  return { webdriver, appPid, driverProcess: service.process }
}

/** The driver's child running `binary`: the app it launched. */
function childPid(driverPid, binary) {
  for (const stat of processTree(driverPid)) {
    if (stat.ppid !== driverPid) continue
    try {
      if (readlinkSync(`/proc/${stat.pid}/exe`) === binary) return stat.pid
    } catch {
      // Exited or not ours to read; keep looking.
    }
  }
  return null
}

/** Ends the automation session; the caller's stage teardown ends the processes. */
export async function quitApp(app) {
  if (!app?.webdriver) return
  try {
    await Promise.race([app.webdriver.quit(), new Promise((resolve) => setTimeout(resolve, 5000))])
  } catch {
    // The stage teardown stops whatever is left by PID.
  }
}

/** Whether a process of that PID exists. */
export function isRunning(pid) {
  try {
    process.kill(pid, 0)
    return true
  } catch {
    return false
  }
}

/** Sends `signal` to the app, waits until it is gone, then ends its driver. */
export async function endApp(stage, app, signal) {
  process.kill(app.appPid, signal)
  await waitFor(() => !isRunning(app.appPid), { timeoutMs: 20000, what: `the app to end on ${signal}` })
  await stage.registry.stopTree(app.driverProcess.pid)
}
