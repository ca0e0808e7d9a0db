// The Debian package as a user's machine gets it: made by CPack from the existing build (no second
// compile), unpacked into a scratch root, its desktop entry, AppStream description and icons valid, its
// papers (copyright, changelog, manual page) where Debian wants them and lintian with nothing to say, and
// the program it installs starting there.
import assert from 'node:assert/strict'
import { execFileSync, spawnSync } from 'node:child_process'
import { existsSync, mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { gunzipSync } from 'node:zlib'
import { dirname, join, resolve } from 'node:path'
import { after, before, describe, it } from 'node:test'
import { waitForLine } from './harness/procs.mjs'
import { appBinary, startStage } from './harness/stage.mjs'

const APP_ID = 'com.ombrel.app'
const ICON_SIZES = [16, 24, 32, 48, 64, 128, 256]
// Libraries the program links, which dpkg-shlibdeps must turn into dependencies.
const LINKED_PACKAGES = [
  'libwebkit2gtk-4.1-0',
  'libgtk-3-0',
  'libayatana-appindicator3-1',
  'libnotify4',
  'libsqlite3-0',
]

const buildDir = resolve(process.env.OMBREL_BUILD ?? join(dirname(appBinary()), '..'))
const run = (command, args, options = {}) =>
  execFileSync(command, args, { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'], ...options })

/** Width, height and colour type from a PNG's header chunk. */
function pngHeader(file) {
  const bytes = readFileSync(file)
  assert.equal(bytes.subarray(0, 8).toString('hex'), '89504e470d0a1a0a', `${file} is not a PNG`)
  assert.equal(bytes.subarray(12, 16).toString('latin1'), 'IHDR')
  return { width: bytes.readUInt32BE(16), height: bytes.readUInt32BE(20), rgba: bytes[25] === 6 }
}

/** The keys of a desktop entry's main group. */
function desktopKeys(text) {
  const keys = {}
  for (const line of text.split('\n')) {
    const match = /^([A-Za-z0-9-]+)=(.*)$/.exec(line)
    if (match) keys[match[1]] = match[2]
  }
  return keys
}

const ctx = {}

describe('the Debian package', () => {
  before(async () => {
    ctx.scratch = mkdtempSync(join(tmpdir(), 'ombrel-package-'))
    run('cpack', ['--config', join(buildDir, 'CPackConfig.cmake'), '-B', ctx.scratch], { cwd: buildDir })
    const debs = readdirSync(ctx.scratch).filter((name) => name.endsWith('.deb'))
    assert.equal(debs.length, 1, `cpack made ${debs}`)
    ctx.deb = join(ctx.scratch, debs[0])
    ctx.root = join(ctx.scratch, 'root')
    run('dpkg-deb', ['-x', ctx.deb, ctx.root])
    ctx.usr = join(ctx.root, 'usr')
  })
  after(async () => {
    await ctx.stage?.stop()
    if (ctx.scratch) rmSync(ctx.scratch, { recursive: true, force: true })
  })

  it('carries the project version and depends on the libraries the program links', () => {
    const field = (name) => run('dpkg-deb', ['-f', ctx.deb, name]).trim()
    const cache = readFileSync(join(buildDir, 'CMakeCache.txt'), 'utf8')
    const projectVersion = /^CMAKE_PROJECT_VERSION:STATIC=(.*)$/m.exec(cache)[1]
    assert.equal(field('Package'), 'ombrel')
    assert.equal(field('Version'), projectVersion)
    const depends = field('Depends')
      .split(',')
      .map((entry) => entry.trim().split(/[\s(]/)[0])
    for (const name of LINKED_PACKAGES) assert.ok(depends.includes(name), `Depends: ${depends}`)

    // The newest release the software centres show is the one packaged.
    const metainfo = readFileSync(join(ctx.usr, `share/metainfo/${APP_ID}.metainfo.xml`), 'utf8')
    assert.equal(/<release version="([^"]+)"/.exec(metainfo)?.[1], projectVersion)
  })

  it('installs a valid desktop entry and AppStream description that lead to the program and its icon', () => {
    const entry = join(ctx.usr, `share/applications/${APP_ID}.desktop`)
    assert.equal(run('desktop-file-validate', [entry]), '', 'no warnings either')
    run('appstreamcli', ['validate', '--no-net', join(ctx.usr, `share/metainfo/${APP_ID}.metainfo.xml`)])

    const keys = desktopKeys(readFileSync(entry, 'utf8'))
    assert.ok(existsSync(join(ctx.usr, 'bin', keys.Exec.split(' ')[0])), `Exec=${keys.Exec}`)
    assert.equal(keys.Icon, APP_ID)
  })

  it('installs the icon at every usual size and as a scalable picture', () => {
    const hicolor = join(ctx.usr, 'share/icons/hicolor')
    for (const size of ICON_SIZES) {
      const header = pngHeader(join(hicolor, `${size}x${size}/apps/${APP_ID}.png`))
      assert.deepEqual(header, { width: size, height: size, rgba: true }, `${size} px`)
    }
    const svg = readFileSync(join(hicolor, `scalable/apps/${APP_ID}.svg`), 'utf8')
    assert.match(svg, /^<svg [^>]*viewBox="[^"]+"[^>]*>(<rect [^>]+\/>)+<\/svg>\n$/)
  })

  it('carries a machine-readable copyright, a changelog of this version and a manual page', () => {
    const doc = join(ctx.usr, 'share/doc/ombrel')
    const copyright = readFileSync(join(doc, 'copyright'), 'utf8')
    assert.match(
      copyright,
      /^Format: https:\/\/www\.debian\.org\/doc\/packaging-manuals\/copyright-format\/1\.0\/\n/,
    )
    // Ombrel's own code: the licence of LICENSE at the root, its holder and year, in the copyright file and
    // in the AppStream description, and the copyright file carries that licence's text as LICENSE does.
    const licence = readFileSync(new URL('../LICENSE', import.meta.url), 'utf8')
    const [, licenceName, year, holder] =
      /^(\S+) License\n\nCopyright \(c\) (\d{4}) (.+)\n/.exec(licence) ?? []
    assert.deepEqual([licenceName, year, holder], ['MIT', '2027', 'The Ombrel developers'])
    const own = /^Files: \*\nCopyright: (.+)\nLicense: (\S+)\n/m.exec(copyright)
    assert.deepEqual([own?.[1], own?.[2]], [`${year} ${holder}`, licenceName])
    const standalone = new RegExp(`^License: ${licenceName}\n((?: .*\n)+)`, 'm').exec(copyright)?.[1] ?? ''
    const unfolded = standalone.replace(/^ \.?/gm, '')
    assert.equal(unfolded.trim(), licence.split('\n').slice(4).join('\n').trim())
    const metainfo = readFileSync(join(ctx.usr, `share/metainfo/${APP_ID}.metainfo.xml`), 'utf8')
    assert.equal(/<project_license>([^<]+)<\/project_license>/.exec(metainfo)?.[1], licenceName)
    // Every library the interface bundles into the executable has its notice there.
    const { dependencies } = JSON.parse(readFileSync(new URL('../ui/package.json', import.meta.url), 'utf8'))
    for (const name of Object.keys(dependencies)) {
      assert.ok(copyright.includes(`ui/node_modules/${name}/*`), `no copyright paragraph for ${name}`)
    }

    const version = run('dpkg-deb', ['-f', ctx.deb, 'Version']).trim()
    const changelog = gunzipSync(readFileSync(join(doc, 'changelog.gz'))).toString('utf8')
    assert.equal(changelog.split('\n')[0], `ombrel (${version}) unstable; urgency=medium`)

    const page = gunzipSync(readFileSync(join(ctx.usr, 'share/man/man1/ombrel.1.gz'))).toString('utf8')
    assert.match(page, new RegExp(`^\\.TH OMBREL 1 "" "Ombrel ${version.replaceAll('.', '\\.')}"`))
    for (const name of ['start', 'pause', 'resume', 'complete', 'toggle']) {
      assert.match(page, new RegExp(`^\\.B ${name}$`, 'm'), `the manual page names --command ${name}`)
    }
  })

  it('gives lintian nothing to report, neither errors nor warnings', () => {
    const lintian = spawnSync('lintian', ['--fail-on', 'error,warning', ctx.deb], { encoding: 'utf8' })
    assert.equal(lintian.stdout, '', lintian.stderr)
    assert.equal(lintian.status, 0, lintian.stderr)
  })

  it('starts the installed program, which ends with code 0 on SIGTERM', async () => {
    ctx.stage = await startStage({ withCompositor: false })
    const app = ctx.stage.registry.spawn('ombrel', join(ctx.usr, 'bin/ombrel'), ['--report-ready'], {
      env: ctx.stage.env,
    })
    await waitForLine(app, app.stdout, /^ready$/, 30000, 'the first page to load')
    app.kill('SIGTERM')
    const ended = await Promise.race([
      app.exited,
      new Promise((resolve) => setTimeout(() => resolve('still running'), 10000)),
    ])
    assert.deepEqual(ended, { code: 0, sig: null }, app.stderrText)
  })
})
