// A sound server of the tests' own: PulseAudio with one null sink, in the stage's runtime folder, where the
// app's players find it. What reaches the sink is read back from its monitor, so a test can tell a sound
// that plays from one that is only scheduled.
import { execFile } from 'node:child_process'
import { promisify } from 'node:util'
import { waitFor } from './procs.mjs'

const run = promisify(execFile)
const RATE = 8000 // samples a second read back: plenty to tell sound from silence

/**
 * Starts the server on `stage` (its `env`: XDG_RUNTIME_DIR and HOME) and resolves once it answers.
 * `loudness(sinceMs)` is the loudest sample (0…1) the sink has played since that wall-clock time.
 */
export async function startSoundServer(stage) {
  const env = stage.env
  stage.registry.spawn(
    'pulseaudio',
    'pulseaudio',
    [
      '-n',
      '--daemonize=no',
      '--exit-idle-time=-1',
      '--use-pid-file=no',
      '-L',
      'module-null-sink sink_name=ombrel_test',
      '-L',
      'module-native-protocol-unix',
    ],
    { env },
  )
  await waitFor(() => run('pactl', ['info'], { env, timeout: 5000 }).then(() => true), {
    timeoutMs: 15000,
    what: 'the sound server to answer',
  })

  // Peaks of the sink's output in 50 ms blocks, stamped with when they were read.
  const blocks = []
  const recorder = stage.registry.spawn(
    'parec',
    'parec',
    [
      '--device=ombrel_test.monitor',
      '--format=s16le',
      '--channels=1',
      `--rate=${RATE}`,
      '--raw',
      '--latency-msec=50',
    ],
    { env },
  )
  let pending = Buffer.alloc(0)
  recorder.stdout.on('data', (chunk) => {
    pending = Buffer.concat([pending, chunk])
    const blockBytes = (RATE / 20) * 2
    while (pending.length >= blockBytes) {
      let peak = 0
      for (let at = 0; at < blockBytes; at += 2) peak = Math.max(peak, Math.abs(pending.readInt16LE(at)))
      blocks.push({ at: Date.now(), peak: peak / 32768 })
      pending = pending.subarray(blockBytes)
    }
  })
  await waitFor(() => blocks.length > 0, { what: 'the sink monitor to deliver audio' })

  return {
    loudness: (sinceMs) =>
      blocks.filter((b) => b.at >= sinceMs).reduce((peak, b) => Math.max(peak, b.peak), 0),
    /** The programs whose streams the sink plays now, by binary name. */
    async players() {
      const { stdout } = await run('pactl', ['-f', 'json', 'list', 'sink-inputs'], { env, timeout: 5000 })
      return JSON.parse(stdout).map((input) => input.properties['application.process.binary'])
    },
  }
}
