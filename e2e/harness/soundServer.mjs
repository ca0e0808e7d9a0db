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
