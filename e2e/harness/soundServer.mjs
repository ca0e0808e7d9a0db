// A sound server as a user has one, started for a test or a benchmark on a private runtime folder, with a
// null sink so nothing needs a sound card: PulseAudio, or PipeWire with its PulseAudio service and
// WirePlumber. Clients reach it through PULSE_SERVER.
import { execFile } from 'node:child_process'
import { mkdirSync } from 'node:fs'
import { join } from 'node:path'
import { promisify } from 'node:util'
import { waitFor } from './procs.mjs'

const run = promisify(execFile)

const SERVERS = {
  pulseaudio: [
    [
      'pulseaudio',
      [
        '-n',
        '--daemonize=no',
        '--exit-idle-time=-1',
        '--use-pid-file=no',
        '-L',
        'module-null-sink sink_name=bench',
        '-L',
        'module-native-protocol-unix auth-anonymous=1',
      ],
    ],
  ],
  pipewire: [
    ['pipewire', []],
    ['wireplumber', []],
    ['pipewire-pulse', []],
  ],
}

/** Starts `kind` under `root` with `registry`; answers its processes' PIDs and the clients' environment. */
export async function startSoundServer(kind, { root, registry, baseEnv }) {
  const commands = SERVERS[kind]
  if (!commands) throw new Error(`unknown sound server ${kind}: pulseaudio or pipewire`)
  const runtime = join(root, `sound-${kind}`)
  mkdirSync(join(runtime, 'home'), { recursive: true, mode: 0o700 })
  const env = { ...baseEnv, XDG_RUNTIME_DIR: runtime, HOME: join(runtime, 'home') }
  const children = commands.map(([command, args]) => registry.spawn(kind, command, args, { env }))
  const clientEnv = { PULSE_SERVER: `unix:${join(runtime, 'pulse', 'native')}` }
  const pactl = (...args) => run('pactl', args, { env: { ...env, ...clientEnv } })
  await waitFor(
    async () => {
      try {
        await pactl('info')
        return true
      } catch {
        return false
      }
    },
    { timeoutMs: 20000, what: `${kind} answering` },
  )
  if (kind === 'pipewire') await pactl('load-module', 'module-null-sink', 'sink_name=bench')
  await pactl('set-default-sink', 'bench')
  return { pids: children.map((child) => child.pid), env: clientEnv }
}

const LOUDNESS_RATE = 8000 // samples a second read back: plenty to tell sound from silence

/**
 * Listens to what the server's null sink plays, for clients in `env` (with the server's PULSE_SERVER), in
 * `registry`'s care. Resolves once audio flows with `loudness(sinceMs)`, the loudest sample (0…1) played
 * since that wall-clock time, and `players()`, the programs whose streams the sink plays now.
 */
export async function listenToSink({ registry, env }) {
  const blocks = []
  const recorder = registry.spawn(
    'parec',
    'parec',
    [
      '--device=bench.monitor',
      '--format=s16le',
      '--channels=1',
      `--rate=${LOUDNESS_RATE}`,
      '--raw',
      '--latency-msec=50',
    ],
    { env },
  )
  // Peaks of the sink's output in 50 ms blocks, stamped with when they were read.
  let pending = Buffer.alloc(0)
  recorder.stdout.on('data', (chunk) => {
    pending = Buffer.concat([pending, chunk])
    const blockBytes = (LOUDNESS_RATE / 20) * 2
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
    async players() {
      const { stdout } = await run('pactl', ['-f', 'json', 'list', 'sink-inputs'], { env, timeout: 5000 })
      return JSON.parse(stdout).map((input) => input.properties['application.process.binary'])
    },
  }
}

/** Starts PulseAudio for `stage` (in its root and its registry) and gives the app it launches the server. */
export async function soundServerFor(stage) {
  const server = await startSoundServer('pulseaudio', {
    root: stage.root,
    registry: stage.registry,
    baseEnv: stage.env,
  })
  stage.env = { ...stage.env, ...server.env } // the driver starts the app with it
  return server
}
