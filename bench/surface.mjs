#!/usr/bin/env node
// CPU of the whole process tree (host plus its WebKit processes) while the notch
// surface sits in each of its everyday states, next to the floor (`--floor`, a bare
// page in the same shell) measured the same way in the same run:
//   idle       collapsed, first run: the companion breathing and looping, the hint bobbing
//   everyday   collapsed after the first hover: the companion alone (the hint is gone for good)
//   countdown  a session counting down, collapsed, the pointer away
//   card       the composer open and nobody touching it (its field has focus)
//   command    the composer opened with `ombrel --command start`, nobody touching it
//   session    the running session's card, opened by a click, the pointer still over it
//   completed  the completion card after `ombrel --command complete`, the pointer still over it
//   rain       as countdown, with the rain loop chosen
//   playbin    not the app: `gst-launch-1.0 playbin` looping the same rain file, the native player
//   guarded    as countdown, with apps on the focus guard's list, so it watches the front application
// The last four run only when named with --only. A card's budget counts the X server and the
// compositor in; rain's is 1.5 times playbin's, sound server included, from the same run.
//
// With --server pulseaudio or --server pipewire the run starts that sound server (PipeWire with its
// PulseAudio service and WirePlumber) on a private runtime folder with a null sink, every launch
// plays into it, and its CPU is measured beside.
// Each launch is fresh; the states are reached as a person reaches them (pointer moved
// through XTest, clicks, typing), then checked on a screenshot before measuring.
//
// With --reduced-motion every launch starts with GTK's animations off, which the web view reports as
// prefers-reduced-motion: the companion then stands still, so the figures are the surface's own.
// With --threads each launch also lists its threads' CPU and wake-ups over the same window.
//
//   node bench/surface.mjs [--runs N] [--settle S] [--window S] [--bin PATH] [--only a,b] [--server NAME]
//                          [--reduced-motion] [--threads] [--strict]
import { existsSync, mkdirSync, rmSync, writeFileSync } from 'node:fs'
import { dirname, join } from 'node:path'
import { fileURLToPath } from 'node:url'
import { setTimeout as sleep } from 'node:timers/promises'
import { parseArgs } from 'node:util'
import { xrun } from '../e2e/harness/display.mjs'
import { processTree, readStat, waitForLine } from '../e2e/harness/procs.mjs'
import { databaseFile, writeRows } from '../e2e/harness/database.mjs'
import { pixelAt, screenshot } from '../e2e/harness/screen.mjs'
import { appBinary, freshHome, startStage } from '../e2e/harness/stage.mjs'
import { startSoundServer } from '../e2e/harness/soundServer.mjs'
import { threadReport, threadSnapshot } from './lib/threadWakes.mjs'
import { cpuPercents, median } from './lib/treeCpu.mjs'

const { values: options } = parseArgs({
  options: {
    runs: { type: 'string', default: '3' },
    settle: { type: 'string', default: '30' },
    window: { type: 'string', default: '60' },
    bin: { type: 'string' },
    only: { type: 'string' },
    server: { type: 'string' },
    'reduced-motion': { type: 'boolean', default: false },
    threads: { type: 'boolean', default: false },
    strict: { type: 'boolean', default: false },
  },
})
const runs = Number(options.runs)
const settleMs = Number(options.settle) * 1000
const windowMs = Number(options.window) * 1000
const binary = options.bin ?? appBinary()

// The 1512-point screen centres the notch at x 756; the menu bar is 38 high.
const IN_NOTCH = { x: 756, y: 20 }
const AWAY = { x: 200, y: 700 }
const ON_CARD = { x: 756, y: 250 }
const BUDGETS = { idle: 0.7, everyday: 0.5, countdown: 0.5, card: 1, command: 1, session: 1, completed: 1 }
// Whose budget counts the X server and the compositor in.
const WITH_DISPLAY = new Set(['card', 'command', 'session', 'completed'])
const RAIN_FILE = fileURLToPath(new URL('../ui/assets/rain.m4a', import.meta.url))

async function moveTo(display, to) {
  const out = await xrun(display, 'xdotool', ['getmouselocation'])
  const [, x, y] = out.match(/x:(-?\d+) y:(-?\d+)/).map(Number)
  if (x === to.x && y === to.y) return
  // Relative XTest motion, as a mouse moves: the hover watcher wakes on it.
  await xrun(display, 'xdotool', ['mousemove_relative', '--sync', '--', String(to.x - x), String(to.y - y)])
}

const dark = ([r, g, b]) => r < 40 && g < 40 && b < 40

// In the composer of a first run (400 high), the task field and the sound row's "Rain".
const TASK_FIELD = { x: 756, y: 173 }
const RAIN_PILL = { x: 657, y: 282 }

/** From the resting notch to a session counting down in it, as a person starts one. */
async function startSession(stage, { sound } = {}) {
  await moveTo(stage.display, IN_NOTCH)
  await sleep(600)
  await xrun(stage.display, 'xdotool', ['click', '1']) // opens the composer; its field takes the keys
  await sleep(1500)
  if (sound) {
    await moveTo(stage.display, sound)
    await xrun(stage.display, 'xdotool', ['click', '1'])
    await moveTo(stage.display, TASK_FIELD) // back to the field, so Return starts the session
    await xrun(stage.display, 'xdotool', ['click', '1'])
  }
  await xrun(stage.display, 'xdotool', ['type', '--delay', '40', 'Benchmark'])
  await xrun(stage.display, 'xdotool', ['key', 'Return']) // starts the session
  await moveTo(stage.display, AWAY)
  await sleep(6000) // the card folds away 2 s after the start (later on a loaded machine)
}

/** Dark pixels of the screen now: the shape's width shows in the band, a card below it. */
async function look(stage, name) {
  const path = join(stage.root, `${name}.png`)
  await screenshot(stage.display, path)
  const shape = {
    // collapsed idle is 254 wide (629–883), a session 310 (601–911), a card 440
    sessionWide: dark(await pixelAt(path, 606, 10)),
    card: dark(await pixelAt(path, 756, 200)),
  }
  rmSync(path, { force: true })
  return shape
}

// How each state is reached from a fresh launch, and what the screen must show then.
const STATES = {
  floor: { args: ['--floor'], reach: async () => {}, expect: null },
  idle: { args: [], reach: async () => {}, expect: { sessionWide: false, card: false } },
  everyday: {
    args: [],
    reach: async (stage) => {
      await moveTo(stage.display, IN_NOTCH) // the first hover retires the hint
      await sleep(600)
      await moveTo(stage.display, AWAY)
      await sleep(2000)
    },
    expect: { sessionWide: false, card: false },
  },
  countdown: { args: [], reach: (stage) => startSession(stage), expect: { sessionWide: true, card: false } },
  rain: {
    args: [],
    reach: (stage) => startSession(stage, { sound: RAIN_PILL }),
    expect: { sessionWide: true, card: false },
  },
  guarded: {
    args: [],
    // What the guard watches for; nothing of the kind runs here, so it only looks.
    prepare: (dirs) => {
      mkdirSync(dirname(databaseFile(dirs)), { recursive: true })
      return writeRows(
        databaseFile(dirs),
        `CREATE TABLE settings (key TEXT PRIMARY KEY, value TEXT NOT NULL);
         INSERT INTO settings VALUES ('blockedApps', 'Slack, Discord, Firefox')`,
      )
    },
    reach: (stage) => startSession(stage),
    expect: { sessionWide: true, card: false },
  },
  card: {
    args: [],
    reach: async (stage) => {
      await moveTo(stage.display, IN_NOTCH)
      await sleep(600)
      await xrun(stage.display, 'xdotool', ['click', '1'])
      await moveTo(stage.display, AWAY) // leaving the composer while idle keeps it open
      await sleep(2000)
    },
    expect: { card: true },
  },
  command: {
    args: [],
    reach: async (stage, env) => {
      const command = stage.registry.spawn('command', binary, ['--command', 'start'], { env })
      const { code } = await command.exited
      if (code !== 0) throw new Error(`--command start exited ${code}: ${command.stderrText}`)
      await sleep(2000)
    },
    expect: { card: true },
  },
  session: {
    args: [],
    reach: async (stage) => {
      await startSession(stage)
      await moveTo(stage.display, IN_NOTCH)
      await sleep(600)
      await xrun(stage.display, 'xdotool', ['click', '1'])
      await sleep(600)
      await moveTo(stage.display, ON_CARD) // kept still over the card, which keeps it open
      await sleep(2000)
    },
    expect: { card: true },
  },
  completed: {
    args: [],
    reach: async (stage, env) => {
      await startSession(stage)
      const command = stage.registry.spawn('command', binary, ['--command', 'complete'], { env })
      const { code } = await command.exited
      if (code !== 0) throw new Error(`--command complete exited ${code}: ${command.stderrText}`)
      await sleep(1000)
      await moveTo(stage.display, ON_CARD) // the card stays while the pointer is over it
      await sleep(2000)
    },
    expect: { card: true },
  },
  playbin: {
    // The same file in GStreamer's own player, started again whenever it ends.
    launch: (stage, env) =>
      stage.registry.spawn(
        'playbin',
        '/bin/sh',
        ['-c', `while :; do gst-launch-1.0 -q playbin uri=file://${RAIN_FILE} || exit 1; done`],
        { env },
      ),
    reach: async () => {},
    expect: null,
  },
}

/** This run's own X server and compositor: children of this process, never another run's. */
function displayProcesses() {
  const found = {}
  for (const stat of processTree(process.pid)) {
    if (stat.comm === 'Xvfb' || stat.comm === 'xcompmgr') found[stat.comm] = stat.pid
  }
  return found
}

async function measureOnce(stage, name, index, sound) {
  const state = STATES[name]
  const home = freshHome(stage, `${name}-${index}`)
  const { dirs } = home
  const env = { ...home.env, ...sound?.env }
  if (options['reduced-motion']) {
    mkdirSync(join(dirs.config, 'gtk-3.0'), { recursive: true })
    writeFileSync(join(dirs.config, 'gtk-3.0', 'settings.ini'), '[Settings]\ngtk-enable-animations=0\n')
  }
  await state.prepare?.(dirs)
  await moveTo(stage.display, AWAY)
  const child = state.launch
    ? state.launch(stage, env)
    : stage.registry.spawn(name, binary, ['--report-ready', ...state.args], { env })
  try {
    if (!state.launch) {
      await waitForLine(child, child.stdout, /^ready$/, 60000, `${name} --report-ready`)
      child.stdout.resume()
      await sleep(2000) // first paint, geometry, the first reads
    }
    await state.reach(stage, env)
    if (state.expect) {
      const seen = await look(stage, `${name}-${index}`)
      for (const [key, wanted] of Object.entries(state.expect)) {
        if (seen[key] !== wanted)
          throw new Error(`${name}: expected ${key} ${wanted} on screen, saw ${JSON.stringify(seen)}`)
      }
    }
    await sleep(settleMs)
    const threads = options.threads ? threadSnapshot(child.pid) : null
    // A host that paints itself moves cost into the X server and the compositor: they are measured beside,
    // and so is the sound server, which mixes what any launch plays.
    const server = displayProcesses()
    const serverPids = sound?.pids ?? []
    const [cpuPercent, xserver, compositor, ...soundServer] = await cpuPercents(
      [child.pid, server.Xvfb ?? -1, server.xcompmgr ?? -1, ...serverPids],
      windowMs,
    )
    if (threads) {
      console.error(`${name} ${index + 1}, by thread:`)
      for (const line of threadReport(threads, threadSnapshot(child.pid), windowMs / 1000))
        console.error(line)
    }
    if (readStat(child.pid) === null) throw new Error(`${name} exited during the measurement`)
    if (state.expect) {
      // Still in the state measured (a card that folded away would have been cheaper).
      const seen = await look(stage, `${name}-${index}-end`)
      for (const [key, wanted] of Object.entries(state.expect)) {
        if (seen[key] !== wanted)
          throw new Error(`${name}: left the state during the measurement: ${JSON.stringify(seen)}`)
      }
    }
    return { cpu: cpuPercent, xserver, compositor, sound: soundServer.reduce((a, b) => a + b, 0) }
  } finally {
    await stage.registry.stopTree(child.pid)
  }
}

async function main() {
  if (!existsSync(binary)) throw new Error(`no binary at ${binary}: build the host first or pass --bin`)
  const names = [
    'floor',
    ...(options.only ? options.only.split(',') : ['idle', 'everyday', 'countdown', 'card']),
  ]
  const stage = await startStage()
  const sound = options.server
    ? await startSoundServer(options.server, {
        root: stage.root,
        registry: stage.registry,
        baseEnv: stage.baseEnv,
      })
    : null
  const results = Object.fromEntries(names.map((name) => [name, []]))
  try {
    for (let run = 0; run < runs; run++) {
      // Rotate the order so no state always runs first or last.
      const order = names.map((_, i) => names[(i + run) % names.length])
      for (const name of order) {
        const measured = await measureOnce(stage, name, run, sound)
        results[name].push(measured)
        console.error(
          `run ${run + 1}/${runs} ${name.padEnd(9)} CPU ${measured.cpu.toFixed(2)} %` +
            ` (X server ${measured.xserver.toFixed(2)} %, compositor ${measured.compositor.toFixed(2)} %` +
            `${sound ? `, ${options.server} ${measured.sound.toFixed(2)} %` : ''})`,
        )
      }
    }
  } finally {
    await stage.stop()
  }
  const medianOf = (name, key) => median(results[name].map((m) => m[key]))
  const floor = medianOf('floor', 'cpu')
  console.log(
    `medians of ${runs} runs, ${windowMs / 1000} s each after ${settleMs / 1000} s settle (% of one core, whole tree)` +
      `${options['reduced-motion'] ? ', reduced motion' : ''}${sound ? `, sound server ${options.server}` : ''}`,
  )
  const beside = (name) =>
    `${medianOf(name, 'xserver').toFixed(2).padStart(8)} ${medianOf(name, 'compositor').toFixed(2).padStart(10)}` +
    (sound ? ` ${medianOf(name, 'sound').toFixed(2).padStart(6)}` : '')
  console.log(
    `${'state'.padEnd(10)} ${'CPU'.padStart(6)} ${'− floor'.padStart(8)} ${'X server'.padStart(8)} ${'compositor'.padStart(10)}` +
      `${sound ? ` ${'sound'.padStart(6)}` : ''}  budget`,
  )
  console.log(`${'floor'.padEnd(10)} ${floor.toFixed(2).padStart(6)} ${''.padStart(8)} ${beside('floor')}`)
  // The figure a budget is held to: rain and the native player with their sound server, a card with
  // the display's processes.
  const counted = (name) => {
    const of = (key) => medianOf(name, key)
    if (name === 'rain' || name === 'playbin') return of('cpu') + of('sound')
    return of('cpu') + (WITH_DISPLAY.has(name) ? of('xserver') + of('compositor') : 0)
  }
  const budgetOf = (name) => {
    if (name === 'rain' && results.playbin && sound) return 1.5 * counted('playbin')
    return BUDGETS[name]
  }
  let over = false
  for (const name of names.filter((n) => n !== 'floor')) {
    const cpu = medianOf(name, 'cpu')
    const budget = budgetOf(name)
    const ok = budget === undefined || counted(name) <= budget
    over ||= !ok
    const verdict =
      budget === undefined
        ? '(a figure, no budget)'
        : `${counted(name).toFixed(2)} ≤ ${budget.toFixed(2)} % ${ok ? 'ok' : 'OVER'}`
    console.log(
      `${name.padEnd(10)} ${cpu.toFixed(2).padStart(6)} ${(cpu - floor).toFixed(2).padStart(8)} ${beside(name)}  ${verdict}`,
    )
  }
  if (results.rain && results.playbin && sound) {
    console.log(
      `rain ÷ playbin, each with ${options.server}: ${(counted('rain') / counted('playbin')).toFixed(2)}× (budget 1.5×)`,
    )
  }
  if (options.strict && over) process.exitCode = 1
}

main().catch((error) => {
  console.error(error.stack ?? String(error))
  process.exitCode = 2
})
