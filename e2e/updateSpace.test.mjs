// An update that finds the disk beside the executable full: the program runs from a small file system of
// its own (a tmpfs just larger than the program and a filler file), so the signed release it finds does
// not fit. The menu's check says so, the periodic checks do not fetch the same release again while the
// disk has no more room, and once the filler goes the release is installed.
import assert from 'node:assert/strict'
import { execFileSync } from 'node:child_process'
import { mkdtempSync, readFileSync, rmSync, rmdirSync, statSync, writeFileSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { after, before, describe, it } from 'node:test'
import { useApp } from './harness/fixture.mjs'
import { waitFor } from './harness/procs.mjs'
import {
  buildRelease,
  idleMenu,
  noticeReading,
  scratchCopy,
  startReleaseServer,
  updaterEnv,
} from './harness/releaseServer.mjs'
import { appBinary } from './harness/stage.mjs'
import { clickEntry, itemProperties, waitForMenu } from './harness/tray.mjs'
import { startTrayWatcher } from './harness/tray.mjs'

const PAGE = 4096
const FILLER = 64 * 1024

/** Mounts a tmpfs of `bytes` at `dir`; false where this machine lets no test mount one. */
function mountSmallDisk(dir, bytes) {
  try {
    execFileSync('mount', ['-t', 'tmpfs', '-o', `size=${bytes},mode=0755`, 'tmpfs', dir], { stdio: 'ignore' })
    return true
  } catch {
    return false
  }
}

const probe = mkdtempSync(join(tmpdir(), 'ombrel-mount-'))
const canMount = mountSmallDisk(probe, PAGE * 4)
if (canMount) execFileSync('umount', [probe])
rmdirSync(probe)

const ctx = {}

describe(
  'an update the disk has no room for',
  { skip: !canMount && 'this machine lets no test mount a tmpfs' },
  () => {
    // Registered before the fixture's clean-up, which removes the stage's folders: lazily, since the
    // program still runs from the disk then.
    after(async () => {
      await ctx.releases?.stop()
      if (ctx.mounted) execFileSync('umount', ['-l', ctx.disk])
    })
    const app = useApp({
      async beforeLaunch(stage) {
        const dir = join(stage.root, 'update-full')
        ctx.releases = await startReleaseServer(join(dir, 'server'))
        ctx.releaseFile = join(dir, 'ombrel-2.4.0')
        ctx.release = await buildRelease(ctx.releaseFile, '2.4.0', join(dir, 'ran-2.4.0'))
        ctx.published = await ctx.releases.publish('full', { version: '2.4.0', archive: ctx.releaseFile })
        // Room for the program, the filler and the updater's record, and less than the release needs.
        ctx.disk = join(dir, 'installed')
        execFileSync('mkdir', ['-p', ctx.disk])
        const program = Math.ceil(statSync(appBinary()).size / PAGE) * PAGE
        assert.ok(mountSmallDisk(ctx.disk, program + FILLER + 2 * PAGE), 'the small disk')
        ctx.mounted = true
        ctx.binary = scratchCopy(ctx.disk)
        ctx.filler = join(ctx.disk, 'filler')
        writeFileSync(ctx.filler, Buffer.alloc(FILLER, 1))
        assert.ok(ctx.release.length > 2 * PAGE, 'a release larger than the room left')
        // Checking every 2 s.
        Object.assign(stage.env, updaterEnv(ctx.releases, 'full', '1,2'))
        return startTrayWatcher(stage)
      },
      binaryFrom: () => ctx.binary,
    })
    before(async () => {
      ctx.item = await app.prepared.waitForItem()
      ctx.menu = (await itemProperties(app.stage, ctx.item)).Menu
    })

    it('says so from the menu, fetches nothing more while the disk stays full, and installs once there is room', async () => {
      const manifest = '/full/latest.json'
      const archive = ctx.published.archivePath
      await waitFor(() => ctx.releases.hits(archive) >= 1, { timeoutMs: 20000, what: 'the first download' })

      await clickEntry(app.stage, ctx.item, ctx.menu, 'Check for Updates…')
      const text = await noticeReading(app.webdriver, 'update-check', 'Not enough space to update')
      assert.ok(text.includes('Version 2.4.0 was found, but the disk that holds Ombrel is full.'), text)

      const checked = ctx.releases.hits(manifest)
      await waitFor(() => ctx.releases.hits(manifest) >= checked + 3, {
        timeoutMs: 20000,
        what: 'three more checks',
      })
      assert.equal(ctx.releases.hits(archive), 1)
      await waitForMenu(app.stage, ctx.item, ctx.menu, idleMenu('Check for Updates…'), 'the check entry')

      rmSync(ctx.filler)
      await waitForMenu(
        app.stage,
        ctx.item,
        ctx.menu,
        idleMenu('Restart to Update to 2.4.0'),
        'the update entry',
      )
      assert.equal(ctx.releases.hits(archive), 2)
      assert.deepEqual(readFileSync(ctx.binary), ctx.release)
    })
  },
)
