// Asked to stop by the system (logout, a service manager, Ctrl+C in a terminal), the program ends as
// when the user quits: the main loop returns, queued writes finish, and the exit code says all went well.
import assert from 'node:assert/strict'
import { after, before, describe, it } from 'node:test'
import { waitForLine } from './harness/procs.mjs'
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
})
