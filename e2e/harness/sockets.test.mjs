// Sockets under a long TMPDIR: a Unix socket's path must fit 108 bytes, so the stage's buses and the
// runtime folders (where the app's helpers open theirs) go where the path is short whatever TMPDIR is.
import assert from 'node:assert/strict'
import { execFile } from 'node:child_process'
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { fileURLToPath } from 'node:url'
import { promisify } from 'node:util'
import { after, before, it } from 'node:test'
import { MAX_SOCKET_PATH } from './bus.mjs'
import { freshHome, startStage } from './stage.mjs'

const run = promisify(execFile)
const freshTmp = fileURLToPath(new URL('../../tools/with-fresh-tmp.sh', import.meta.url))
// The longest name a socket in a runtime folder is given here (PulseAudio's, at-spi's are shorter).
const SOCKET_NAME = '/pulse/native'

let longTmp
const outerTmp = process.env.TMPDIR
before(() => {
  const base = mkdtempSync(join(tmpdir(), 'ombrel-long-'))
  longTmp = join(base, 'a-folder-name-long-enough-that-no-socket-fits-under-it'.repeat(2))
  mkdirSync(longTmp)
  process.env.TMPDIR = longTmp
})
after(() => {
  if (outerTmp === undefined) delete process.env.TMPDIR
  else process.env.TMPDIR = outerTmp
  rmSync(join(longTmp, '..'), { recursive: true, force: true })
})

it('starts a stage whose bus answers and whose runtime folders take a socket, under a long TMPDIR', async () => {
  const stage = await startStage({ withCompositor: false })
  try {
    assert.ok(stage.root.startsWith(longTmp), 'files still go under TMPDIR')
    const { stdout } = await run('dbus-send', [
      `--bus=${stage.bus.address}`,
      '--print-reply',
      '--dest=org.freedesktop.DBus',
      '/org/freedesktop/DBus',
      'org.freedesktop.DBus.GetId',
    ])
    assert.match(stdout, /string "[0-9a-f]{32}"/)
    const { dirs } = freshHome(stage, 'another-home')
    for (const runtime of [stage.env.XDG_RUNTIME_DIR, dirs.runtime]) {
      assert.ok(Buffer.byteLength(runtime + SOCKET_NAME) <= MAX_SOCKET_PATH, runtime)
    }
  } finally {
    await stage.stop()
  }
})

it('gives a test layer a runtime folder that takes a socket, and removes it, under a long TMPDIR', async () => {
  const { stdout } = await run(freshTmp, ['sh', '-c', 'printf %s "$XDG_RUNTIME_DIR"'], {
    env: { ...process.env, TMPDIR: longTmp },
  })
  assert.ok(Buffer.byteLength(stdout + SOCKET_NAME) <= MAX_SOCKET_PATH, stdout)
  await assert.rejects(run('test', ['-e', stdout]))
})
