// The app's database file as seen from outside the process, read with Python's sqlite3 module,
// and the interface's own bridge reached from inside a page.
import { execFile } from 'node:child_process'
import { join } from 'node:path'
import { promisify } from 'node:util'
import { waitFor } from './procs.mjs'

const run = promisify(execFile)

const READ = `
import json, sqlite3, sys
connection = sqlite3.connect(sys.argv[1])
connection.row_factory = sqlite3.Row
print(json.dumps([dict(row) for row in connection.execute(sys.argv[2])]))
`

/** The database file of an app started with these XDG folders. */
export const databaseFile = (dirs) => join(dirs.config, 'com.ombrel.app', 'ombrel.db')

/** Rows of `query` as plain objects. */
export async function readRows(file, query) {
  const { stdout } = await run('/usr/bin/python3', ['-c', READ, file, query])
  return JSON.parse(stdout)
}

const WRITE = `
import sqlite3, sys
connection = sqlite3.connect(sys.argv[1])
connection.executescript(sys.argv[2])
connection.commit()
`

/** Runs `script` (statements separated by semicolons) on the file, creating it if need be. */
export async function writeRows(file, script) {
  await run('/usr/bin/python3', ['-c', WRITE, file, script])
}

// The page's CSP forbids building functions from text, so the body goes into the driver's own
// script, which the page's policy does not govern.
const bridgeScript = (body) => `
  const done = arguments[arguments.length - 1];
  const bridge = window.__ombrelBridge;
  if (!bridge) { done({ ok: false, error: 'no bridge in this page' }); return; }
  (async (args) => { ${body} })(arguments[0]).then(
    (value) => done({ ok: true, value: value === undefined ? null : value }),
    (error) => done({ ok: false, error: typeof error === 'string' ? error : String((error && error.message) || error) }),
  );
`

/** Runs `body` (an async function body using `bridge` and `args`) in the page; returns its value or throws. */
export async function inPage(webdriver, body, args = null) {
  const result = await webdriver.executeAsyncScript(bridgeScript(body), args)
  if (!result.ok) throw new Error(`page: ${result.error}`)
  return result.value
}

/** Runs `body` in the page with `timer` bound to the main window's timer store; returns its value. */
export const inTimer = (webdriver, body) => inPage(webdriver, `const timer = window.__ombrelTimer; ${body}`)

/** Waits until the main window has started and exposed its timer store to the driver. */
export const waitForMainTimer = (webdriver) =>
  waitFor(() => inTimer(webdriver, 'return Boolean(timer)'), { what: 'the main window to start' })
