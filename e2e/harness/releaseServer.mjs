// A release server of the test's own: a CA and a loopback certificate made with openssl, a minisign key
// pair made with minisign, releases signed and described by the project's release tool, and an HTTPS
// server that counts what it served. Also what a journey needs around it: stand-in releases and a
// scratch copy of the program that an update may replace.
import { execFile } from 'node:child_process'
import { chmodSync, copyFileSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs'
import { createServer } from 'node:https'
import { basename, join } from 'node:path'
import { fileURLToPath } from 'node:url'
import { promisify } from 'node:util'
import { By } from 'selenium-webdriver'
import { waitFor } from './procs.mjs'
import { appBinary } from './stage.mjs'

const run = promisify(execFile)
const releaseTool = fileURLToPath(new URL('../../tools/release.py', import.meta.url))

/** The version the built program runs as: the project's. */
export const runningVersion = () =>
  /project\(ombrel VERSION (\S+)/.exec(
    readFileSync(fileURLToPath(new URL('../../CMakeLists.txt', import.meta.url)), 'utf8'),
  )[1]

async function makeCertificates(dir) {
  const ec = ['-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:prime256v1', '-nodes']
  const ca = { key: join(dir, 'ca.key'), cert: join(dir, 'ca.pem') }
  await run('openssl', [
    'req',
    '-x509',
    ...ec,
    '-keyout',
    ca.key,
    '-out',
    ca.cert,
    '-days',
    '2',
    '-subj',
    '/CN=Ombrel test CA',
    '-addext',
    'basicConstraints=critical,CA:TRUE',
    '-addext',
    'keyUsage=critical,keyCertSign,cRLSign',
  ])
  const server = { key: join(dir, 'server.key'), cert: join(dir, 'server.pem') }
  const request = join(dir, 'server.csr')
  const extensions = join(dir, 'server.ext')
  writeFileSync(extensions, 'subjectAltName=IP:127.0.0.1\nextendedKeyUsage=serverAuth\n')
  await run('openssl', ['req', ...ec, '-keyout', server.key, '-out', request, '-subj', '/CN=127.0.0.1'])
  await run('openssl', [
    'x509',
    '-req',
    '-in',
    request,
    '-CA',
    ca.cert,
    '-CAkey',
    ca.key,
    '-CAcreateserial',
    '-out',
    server.cert,
    '-days',
    '2',
    '-extfile',
    extensions,
  ])
  return { caFile: ca.cert, key: readFileSync(server.key), cert: readFileSync(server.cert) }
}

/**
 * A stand-in release at `path`: an executable for this machine (the updater installs nothing else)
 * that writes `version` and its arguments to `marker` when it runs.
 */
export async function buildRelease(path, version, marker) {
  const source = `${path}.c`
  writeFileSync(
    source,
    `#include <stdio.h>
int main(int argc, char **argv) {
  FILE *out = fopen(${JSON.stringify(marker)}, "w");
  if (!out) return 1;
  fputs(${JSON.stringify(version)}, out);
  for (int i = 1; i < argc; i++) fprintf(out, " %s", argv[i]);
  fputc('\\n', out);
  return fclose(out) != 0;
}
`,
  )
  await run('cc', ['-O1', '-o', path, source])
  return readFileSync(path)
}

/** A scratch copy of the built program, in a folder of its own that an update may write. */
export function scratchCopy(dir) {
  mkdirSync(dir, { recursive: true })
  const binary = join(dir, 'ombrel')
  copyFileSync(appBinary(), binary)
  chmodSync(binary, 0o755)
  return binary
}

/** The time (Unix seconds) the release tool signed into `manifest`'s trusted comment. */
export function signedAt(manifest) {
  const [entry] = Object.values(manifest.platforms)
  const comment = Buffer.from(entry.signature, 'base64').toString('utf8').split('\n')[2]
  return Number(comment.match(/timestamp:(\d+)/)[1])
}

/** The day `manifest` was signed, as the updater's answers write it ("1 December 2026", local time). */
export const releaseDay = (manifest) =>
  new Date(signedAt(manifest) * 1000).toLocaleDateString('en-GB', {
    day: 'numeric',
    month: 'long',
    year: 'numeric',
  })

/** The notice the notch shows for `kind` (through `webdriver`), once it reads `title`. */
export const noticeReading = (webdriver, kind, title) =>
  waitFor(
    async () => {
      const cards = await webdriver.findElements(By.css(`[data-notice="${kind}"]`))
      const text = cards.length === 1 && (await cards[0].getText().catch(() => ''))
      return text && text.includes(title) && text
    },
    { timeoutMs: 15000, what: `the notice "${title}" in the notch` },
  )

/** The status item's menu of an idle program whose update entry reads `entry`. */
export const idleMenu = (entry) => [
  'Start Focus',
  '-',
  'Statistics…',
  'Settings…',
  '-',
  entry,
  '-',
  'Quit Ombrel',
]

/** The updater's test settings: this server, its key and CA, and short waits ("first,period" seconds). */
export const updaterEnv = (releases, folder, waits) => ({
  OMBREL_TEST_UPDATE_ENDPOINT: releases.url(`/${folder}/latest.json`),
  OMBREL_TEST_UPDATE_KEY: releases.publicKey,
  OMBREL_TEST_UPDATE_CA: releases.caFile,
  OMBREL_TEST_UPDATE_WAITS: waits,
})

/**
 * Starts the server; resolves with { caFile, publicKey (as the updater's setting), url(path), hits(path),
 * publish(folder, { version, archive, tamper }), withdraw(folder), stop }. `publish` signs `archive` with
 * the release tool and serves it under /folder/ beside folder/latest.json; `tamper` flips a byte of what
 * is served after signing. Its result's `serveAgain()` serves that manifest and archive again, as a
 * frozen or replaying server would. `withdraw` stops serving folder/latest.json (a 404).
 */
export async function startReleaseServer(dir) {
  mkdirSync(dir, { recursive: true })
  const tls = await makeCertificates(dir)
  const secretKey = join(dir, 'release.key')
  const publicKeyFile = join(dir, 'release.pub')
  await run('minisign', ['-G', '-W', '-f', '-p', publicKeyFile, '-s', secretKey])

  const files = new Map()
  const counts = new Map()
  const server = createServer({ key: tls.key, cert: tls.cert }, (request, response) => {
    const path = new URL(request.url, 'https://127.0.0.1').pathname
    counts.set(path, (counts.get(path) ?? 0) + 1)
    const body = files.get(path)
    response.writeHead(body ? 200 : 404)
    response.end(body ?? '')
  })
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve))
  const origin = `https://127.0.0.1:${server.address().port}`

  return {
    caFile: tls.caFile,
    publicKey: readFileSync(publicKeyFile).toString('base64'),
    url: (path) => origin + path,
    hits: (path) => counts.get(path) ?? 0,
    async publish(folder, { version, archive, tamper = false }) {
      const out = join(dir, folder)
      mkdirSync(out, { recursive: true })
      const name = basename(archive)
      await run('python3', [
        releaseTool,
        '--version',
        version,
        '--archive',
        archive,
        '--secret-key',
        secretKey,
        '--url',
        `${origin}/${folder}/${name}`,
        '--out',
        out,
      ])
      const served = readFileSync(archive)
      if (tamper) served[served.length - 2] ^= 0x01
      const manifest = readFileSync(join(out, 'latest.json'))
      const serveAgain = () => {
        files.set(`/${folder}/${name}`, served)
        files.set(`/${folder}/latest.json`, manifest)
      }
      serveAgain()
      return {
        manifest: JSON.parse(manifest.toString('utf8')),
        archivePath: `/${folder}/${name}`,
        serveAgain,
      }
    },
    withdraw(folder) {
      files.delete(`/${folder}/latest.json`)
    },
    stop: () => new Promise((resolve) => server.close(resolve)),
  }
}
