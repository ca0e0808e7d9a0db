// Asked to stop by the system (logout, a service manager, Ctrl+C in a terminal), the program ends as
// when the user quits: the main loop returns, queued writes finish, and the exit code says all went well.
import assert from 'node:assert/strict'
import { after, before, describe, it } from 'node:test'
import { execFile } from 'node:child_process'
import { mkdirSync } from 'node:fs'
import { dirname } from 'node:path'
import { databaseFile, readRows, writeRows } from './harness/database.mjs'
import { waitFor, waitForLine } from './harness/procs.mjs'
import { appBinary, freshHome, startStage } from './harness/stage.mjs'

const ctx = {}

describe('stop signals', () => {
  before(async () => {
    ctx.stage = await startStage({ withCompositor: false })
  })
  after(async () => {
    await ctx.stage?.stop()
  })

  for (const sig of ['SIGTERM', 'SIGINT']) {
    it(`${sig} ends the program with exit code 0`, async () => {
      const { env } = freshHome(ctx.stage, `home-${sig}`)
      const app = ctx.stage.registry.spawn('ombrel', appBinary(), ['--report-ready'], { env })
      await waitForLine(app, app.stdout, /^ready$/, 30000, 'the first page to load')
      app.kill(sig)
      const ended = await Promise.race([
        app.exited,
        new Promise((resolve) => setTimeout(() => resolve('still running'), 10000)),
      ])
      assert.deepEqual(ended, { code: 0, sig: null }, app.stderrText)
    })
  }

  // A logout sends SIGTERM moments after a keyboard shortcut ran `ombrel --command …`: what the
  // command's answer acknowledged must be in the file when the program has ended.
  // command, then: the rows recorded, what "activeSession" holds
  const commands = [
    ['complete', 1, null],
    ['pause', 0, 'paused'],
  ]
  for (const [command, rows, stored] of commands) {
    it(`SIGTERM right after an acknowledged --command ${command} keeps what it did`, async () => {
      const { env, dirs } = freshHome(ctx.stage, `home-command-${command}`)
      const file = databaseFile(dirs)
      mkdirSync(dirname(file), { recursive: true })
      const now = Date.now()
      const paused = {
        status: 'paused',
        task: 'Logout',
        durationMinutes: 25,
        endsAt: now,
        pausedRemainingMs: 20 * 60_000,
        startedAt: now - 5 * 60_000,
      }
      await writeRows(
        file,
        `CREATE TABLE settings (key TEXT PRIMARY KEY, value TEXT NOT NULL);
         INSERT INTO settings VALUES ('activeSession', '${JSON.stringify(paused)}')`,
      )
      const app = ctx.stage.registry.spawn('ombrel', appBinary(), ['--report-ready'], { env })
      await waitForLine(app, app.stdout, /^ready$/, 30000, 'the first page to load')
      const send = (name) =>
        new Promise((resolve) =>
          execFile(appBinary(), ['--command', name], { env, timeout: 15000 }, (error, _o, stderr) =>
            resolve({ code: error ? (error.code ?? 'killed') : 0, stderr }),
          ),
        )
      const storedStatus = async () => {
        const rows = await readRows(file, "SELECT value FROM settings WHERE key = 'activeSession'")
        return rows.length === 0 ? null : JSON.parse(rows[0].value).status
      }
      // Once the paused session is restored, a resume runs it and the file says so.
      await waitFor(async () => (await send('resume')).code === 0 && (await storedStatus()) === 'running', {
        what: 'the restored session to resume',
        timeoutMs: 20000,
      })
      const sent = await send(command)
      app.kill('SIGTERM')
      assert.equal(sent.code, 0, sent.stderr)
      assert.deepEqual(await app.exited, { code: 0, sig: null }, app.stderrText)

      const recorded = await readRows(file, 'SELECT task FROM sessions')
      assert.deepEqual([recorded.length, await storedStatus()], [rows, stored])
    })
  }
})
