// The harness's line readers: a helper that prints "ready" and its first records in one write, or a line
// split across writes, loses nothing to a reader that waits for "ready" first.
import assert from 'node:assert/strict'
import { spawn } from 'node:child_process'
import { it } from 'node:test'
import { collectRecords, waitForLine } from './procs.mjs'

function printer(script) {
  return spawn(process.execPath, ['-e', script], { stdio: ['ignore', 'pipe', 'inherit'] })
}

it('keeps the records that arrive in the same write as the ready line, and lines split across writes', async () => {
  const child = printer(`
    process.stdout.write('starting\\nready\\n{"n":1}\\n{"n"')
    setTimeout(() => process.stdout.write(':2}\\n'), 100)
  `)
  const records = collectRecords(child.stdout)
  await waitForLine(child, child.stdout, /^ready$/, 5000, 'printer')
  await new Promise((resolve) => child.once('exit', resolve))
  assert.deepEqual(records, [{ n: 1 }, { n: 2 }])
})

it('names the helper that ends before its ready line', async () => {
  const child = printer(`process.stdout.write('re'); process.exitCode = 3`)
  await assert.rejects(
    waitForLine(child, child.stdout, /^ready$/, 5000, 'printer'),
    /printer exited \(code 3/,
  )
})
