#!/usr/bin/env node
// Synthesises the four ambient loops and encodes them into ui/assets as mono AAC (.m4a).
//
//   node tools/ambient/generate.mjs [--only rain,fire] [--check DIR]
//
// Each file holds one period of a seamless sound with one extra second on each side: the first
// second is the end of the period and the last second its beginning, so a player looping from
// 1 s to length - 1 s never hears the cut. --check also writes, into DIR, the decoded audio as
// WAV and a sox spectrogram of each file.
import { execFileSync } from 'node:child_process'
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { dirname, join, resolve } from 'node:path'
import { fileURLToPath } from 'node:url'
import { SAMPLE_RATE, normalise, randomSource } from './dsp.mjs'
import { fire } from './fire.mjs'
import { ocean } from './ocean.mjs'
import { rain } from './rain.mjs'
import { measureSeam } from './seam.mjs'
import { wind } from './wind.mjs'

const KINDS = [
  { name: 'rain', seconds: 90, seed: 0x5eed0001, make: rain },
  { name: 'ocean', seconds: 90, seed: 0x5eed0002, make: ocean },
  { name: 'wind', seconds: 56, seed: 0x5eed0003, make: wind },
  { name: 'fire', seconds: 35, seed: 0x5eed0004, make: fire },
]
const BIT_RATE = '64k'
// A wrap whose jump is beyond the recording's own rarest steps would be heard as a click. After
// the wrap the loop must go on as the recording does at that point, and the decoded file must
// follow what was encoded: an offset or a decoded length off by a few samples makes either pair
// unrelated (about +3 dB). The bound leaves room for the codec, which at this bit rate keeps
// dense noise like rain only to about -9 dB even in its lower bands.
const MAX_MISMATCH_DB = -6

const here = dirname(fileURLToPath(import.meta.url))
const assets = resolve(here, '../../ui/assets')

function parseArgs(argv) {
  const options = { only: null, check: null }
  for (let i = 0; i < argv.length; i++) {
    if (argv[i] === '--only') options.only = argv[++i].split(',')
    else if (argv[i] === '--check') options.check = resolve(argv[++i])
    else throw new Error(`unknown argument ${argv[i]}`)
  }
  return options
}

/**
 * The decoded layout: the period with its last second before it and its first second after it,
 * so that what plays after the wrap at length - 1 s is exactly what follows 1 s.
 */
function withMargins(period) {
  const out = new Float32Array(period.length + 2 * SAMPLE_RATE)
  out.set(period.subarray(period.length - SAMPLE_RATE), 0)
  out.set(period, SAMPLE_RATE)
  out.set(period.subarray(0, SAMPLE_RATE), SAMPLE_RATE + period.length)
  return out
}

// AAC decoders start with one frame of the encoder's priming. The files carry no edit list that
// asks decoders to drop it (WebKit's GStreamer decoder then trims the end unpredictably); instead
// the priming counts as the first 1,024 samples of the file and the encoder is fed the rest.
const PRIMING = 1024

function encode(layout, rawPath, m4aPath) {
  const fed = layout.subarray(PRIMING)
  writeFileSync(rawPath, Buffer.from(fed.buffer, fed.byteOffset, fed.byteLength))
  // bitexact keeps the encoder's version out of the file, so regenerating gives the same bytes.
  execFileSync('ffmpeg', [
    '-v',
    'error',
    '-y',
    '-f',
    'f32le',
    '-ar',
    String(SAMPLE_RATE),
    '-ac',
    '1',
    '-i',
    rawPath,
    '-c:a',
    'aac',
    '-b:a',
    BIT_RATE,
    '-use_editlist',
    '0',
    '-map_metadata',
    '-1',
    '-movflags',
    '+faststart',
    '-fflags',
    '+bitexact',
    '-flags:a',
    '+bitexact',
    m4aPath,
  ])
}

/** Samples in the file as its container counts them (priming included). */
function declaredLength(m4aPath) {
  const out = execFileSync('ffprobe', [
    '-v',
    'error',
    '-select_streams',
    'a:0',
    '-show_entries',
    'stream=duration_ts,time_base',
    '-of',
    'json',
    m4aPath,
  ])
  const [stream] = JSON.parse(out).streams
  if (stream.time_base !== `1/${SAMPLE_RATE}`) throw new Error(`${m4aPath}: time base ${stream.time_base}`)
  return stream.duration_ts
}

/** Decodes like WebKit's decoder does: every frame, cut at the container's duration. */
function decode(m4aPath) {
  const bytes = execFileSync(
    'ffmpeg',
    ['-v', 'error', '-i', m4aPath, '-f', 'f32le', '-ac', '1', '-ar', String(SAMPLE_RATE), '-'],
    { maxBuffer: 1 << 30 },
  )
  const all = new Float32Array(bytes.buffer, bytes.byteOffset, bytes.byteLength / 4)
  return all.subarray(0, declaredLength(m4aPath))
}

function describe(label, seam) {
  const f = (v) => v.toFixed(4)
  const codec = seam.codecDb === null ? '' : `, codec error ${seam.codecDb.toFixed(1)} dB`
  return `${label}: seam step ${f(seam.seamStep)} (median step ${f(seam.medianStep)}, 99.9% ${f(seam.p999Step)}), continuation ${seam.continuationDb.toFixed(1)} dB${codec}`
}

function writeWav(samples, path) {
  const raw = `${path}.f32`
  writeFileSync(raw, Buffer.from(samples.buffer, samples.byteOffset, samples.byteLength))
  execFileSync('sox', [
    '-t',
    'raw',
    '-e',
    'floating-point',
    '-b',
    '32',
    '-r',
    String(SAMPLE_RATE),
    '-c',
    '1',
    raw,
    path,
  ])
  rmSync(raw)
}

function spectrograms(name, decoded, dir) {
  const picture = (input, title, out, ...effects) =>
    execFileSync('sox', [
      input,
      '-n',
      ...effects,
      'spectrogram',
      '-x',
      '1600',
      '-y',
      '513',
      '-t',
      title,
      '-o',
      join(dir, out),
    ])
  const wav = join(dir, `${name}.wav`)
  writeWav(decoded, wav)
  picture(wav, `${name} (whole)`, `${name}.png`)
  picture(wav, `${name} (10-14 s)`, `${name}-detail.png`, 'trim', '10', '4')
  // The wrap as the player hears it: the last 2 s of the loop, then its first 2 s.
  const end = decoded.length - SAMPLE_RATE
  const around = new Float32Array(4 * SAMPLE_RATE)
  around.set(decoded.subarray(end - 2 * SAMPLE_RATE, end), 0)
  around.set(decoded.subarray(SAMPLE_RATE, 3 * SAMPLE_RATE), 2 * SAMPLE_RATE)
  const seamWav = join(dir, `${name}-seam.wav`)
  writeWav(around, seamWav)
  picture(seamWav, `${name} (loop end, then loop start at 2 s)`, `${name}-seam.png`)
}

function main() {
  const options = parseArgs(process.argv.slice(2))
  const work = mkdtempSync(join(tmpdir(), 'ambient-'))
  let failed = false
  try {
    mkdirSync(assets, { recursive: true })
    if (options.check) mkdirSync(options.check, { recursive: true })
    for (const kind of KINDS) {
      if (options.only && !options.only.includes(kind.name)) continue
      const periodLength = (kind.seconds - 2) * SAMPLE_RATE
      const period = normalise(kind.make(periodLength, randomSource(kind.seed)))
      const layout = withMargins(period)

      const m4a = join(assets, `${kind.name}.m4a`)
      encode(layout, join(work, `${kind.name}.raw`), m4a)
      const decoded = decode(m4a)

      const source = measureSeam(layout)
      const heard = measureSeam(decoded, layout)
      console.log(`${kind.name}: ${kind.seconds} s, decoded ${(decoded.length / SAMPLE_RATE).toFixed(4)} s`)
      console.log(`  ${describe('synthesised', source)}`)
      console.log(`  ${describe('decoded AAC', heard)}`)
      if (decoded.length !== layout.length) {
        console.error(`  ${kind.name}: decoded length ${decoded.length} samples, expected ${layout.length}`)
        failed = true
      }
      for (const seam of [source, heard]) {
        const aligned = seam.continuationDb < MAX_MISMATCH_DB && (seam.codecDb ?? -Infinity) < MAX_MISMATCH_DB
        if (seam.seamStep > seam.p999Step || !aligned) {
          console.error(`  ${kind.name}: the loop seam would click`)
          failed = true
        }
      }
      if (options.check) spectrograms(kind.name, decoded, options.check)
    }
  } finally {
    rmSync(work, { recursive: true, force: true })
  }
  if (failed) process.exitCode = 1
}

main()
