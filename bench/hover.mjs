#!/usr/bin/env node
// Hover latency and the hover watcher's still-pointer cost, in the real binary, with the
// watcher as built (sleeping until the pointer moves, the zone changes or 500 ms pass over the notch,
// 1980 ms away from it)
// against a blind 33 ms poll (OMBREL_HOVER_POLL=blind) launched the same way in the same run.
//
// Latency: from the moment the X server has moved the pointer across the zone's edge to the
// moment the page receives "notch:hover". Cost with a still pointer: the hover thread's context
// switches and CPU time from /proc, and (with strace present) how often its loop wakes up.
//
//   node bench/hover.mjs [--runs N] [--crossings N] [--still S] [--bin PATH]
import { execFile } from 'node:child_process'
import { existsSync, readFileSync, readdirSync, rmSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { setTimeout as sleep } from 'node:timers/promises'
import { fileURLToPath } from 'node:url'
import { parseArgs } from 'node:util'
import { launchApp, quitApp } from '../e2e/harness/driver.mjs'
import { hoverLog, recordNotch } from '../e2e/harness/notch.mjs'
import { waitForSettledApp } from '../e2e/harness/page.mjs'
import { waitFor, waitForLine } from '../e2e/harness/procs.mjs'
import { appBinary, startStage } from '../e2e/harness/stage.mjs'

const { values: options } = parseArgs({
  options: {
    runs: { type: 'string', default: '2' },
    crossings: { type: 'string', default: '40' },
    still: { type: 'string', default: '20' },
    bin: { type: 'string' },
  },
})
const runs = Number(options.runs)
const crossings = Number(options.crossings)
const stillMs = Number(options.still) * 1000
const binary = options.bin ?? appBinary()
const pointerScript = fileURLToPath(new URL('./hover/pointer.py', import.meta.url))
const BUDGET = { latencyMs: 40, wakeups: 2 }

// On the 1512-point screen the collapsed zone spans x 629–883, y 0–38.
const OUTSIDE = { x: 600, y: 200 }
const INSIDE = { x: 756, y: 20 }

function hoverThread(appPid) {
  for (const tid of readdirSync(`/proc/${appPid}/task`)) {
    try {
      if (readFileSync(`/proc/${appPid}/task/${tid}/comm`, 'utf8').trim() === 'ombrel-hover')
        return Number(tid)
    } catch {
      // gone between listing and reading
    }
  }
  return null
}

function threadCounters(pid, tid) {
  const status = readFileSync(`/proc/${pid}/task/${tid}/status`, 'utf8')
  const field = (name) => Number(status.match(new RegExp(`^${name}:\\s+(\\d+)`, 'm'))[1])
  // schedstat: time on a CPU in nanoseconds, finer than the clock ticks of stat.
  const [runNs] = readFileSync(`/proc/${pid}/task/${tid}/schedstat`, 'utf8').split(' ').map(Number)
  return { switches: field('voluntary_ctxt_switches') + field('nonvoluntary_ctxt_switches'), runNs }
}

/** Loop wake-ups of the thread: its poll(2) calls with a timeout; Xlib's own reply waits have none. */
async function loopWakeups(tid, seconds) {
  const out = join(tmpdir(), `ombrel-hover-strace-${process.pid}-${tid}`)
  await new Promise((resolve) => {
    execFile(
      'timeout',
      ['-s', 'INT', String(seconds), 'strace', '-qq', '-e', 'trace=poll', '-p', String(tid), '-o', out],
      () => resolve(),
    )
  })
  try {
    const lines = readFileSync(out, 'utf8')
      .split('\n')
      .filter((l) => l.startsWith('poll('))
    return lines.filter((l) => !/,\s*-1\)\s*=/.test(l)).length / seconds
  } catch {
    return null
  } finally {
    rmSync(out, { force: true })
  }
}

function startPointer(stage) {
  const child = stage.registry.spawn('pointer', '/usr/bin/python3', [pointerScript], {
    env: stage.env,
    stdio: ['pipe', 'pipe', 'pipe'],
  })
  const lines = []
  let waiting = null
  const ready = waitForLine(child, child.stdout, /^ready$/, 10000, 'pointer helper')
  ready.then(() => {
    child.stdout.on('data', (chunk) => {
      for (const line of chunk.split('\n').filter(Boolean)) {
        lines.push(Number(line))
        waiting?.()
      }
    })
  })
  let at = { x: 0, y: 0 }
  const command = async (text) => {
    const before = lines.length
    child.stdin.write(`${text}\n`)
    await new Promise((resolve) => {
      waiting = () => lines.length > before && resolve()
    })
    return lines[before]
  }
  return {
    ready,
    pid: child.pid,
    warp: async (to) => {
      at = to
      return command(`warp ${to.x} ${to.y}`)
    },
    move: async (to) => {
      const done = await command(`rel ${to.x - at.x} ${to.y - at.y}`)
      at = to
      return done
    },
  }
}

function stats(values) {
  const sorted = [...values].sort((a, b) => a - b)
  const pick = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))]
  return {
    mean: values.reduce((s, v) => s + v, 0) / values.length,
    median: pick(0.5),
    p95: pick(0.95),
    max: sorted.at(-1),
  }
}

async function measureOnce(stage, variant) {
  const env = { ...stage.env, ...(variant === 'blind' ? { OMBREL_HOVER_POLL: 'blind' } : {}) }
  const app = await launchApp({ ...stage, env }, { binary })
  let pointer = null
  try {
    await waitForSettledApp(app.webdriver)
    const tid = await waitFor(() => hoverThread(app.appPid), { what: 'the hover thread' })
    pointer = startPointer(stage)
    await pointer.ready
    await pointer.warp(OUTSIDE)
    await sleep(1000)

    // The pointer is still: what does watching it cost?
    const before = threadCounters(app.appPid, tid)
    const t0 = performance.now()
    await sleep(stillMs)
    const after = threadCounters(app.appPid, tid)
    const seconds = (performance.now() - t0) / 1000
    const switchesPerSecond = (after.switches - before.switches) / seconds
    const cpuPercent = ((after.runNs - before.runNs) / 1e9 / seconds) * 100
    const loopPerSecond = existsSync('/usr/bin/strace') ? await loopWakeups(tid, 10) : null

    // Crossings, each at a random moment of the watcher's cycle.
    const latencies = { motion: [], warp: [] }
    await recordNotch(app.webdriver)
    let expected = 0
    for (let i = 0; i < crossings; i++) {
      const way = i % 4 < 3 ? 'motion' : 'warp' // mostly mouse motion, which is what people do
      for (const target of [INSIDE, OUTSIDE]) {
        await sleep(150 + Math.random() * 450)
        const crossedAt = way === 'motion' ? await pointer.move(target) : await pointer.warp(target)
        expected++
        const log = await waitFor(
          async () => {
            const seen = await hoverLog(app.webdriver)
            return seen.length >= expected && seen
          },
          { timeoutMs: 5000, intervalMs: 5, what: `hover ${expected}` },
        )
        latencies[way].push(log[expected - 1].at - crossedAt)
      }
    }
    return { switchesPerSecond, cpuPercent, loopPerSecond, latencies }
  } finally {
    if (pointer) await stage.registry.stopTree(pointer.pid)
    await quitApp(app)
    await stage.registry.stopTree(app.driverProcess.pid)
  }
}

async function main() {
  if (!existsSync(binary)) throw new Error(`no binary at ${binary}: build the host first or pass --bin`)
  const stage = await startStage()
  const results = { app: [], blind: [] }
  try {
    for (let run = 0; run < runs; run++) {
      for (const variant of run % 2 === 0 ? ['app', 'blind'] : ['blind', 'app']) {
        const r = await measureOnce(stage, variant)
        results[variant].push(r)
        const m = stats(r.latencies.motion)
        console.error(
          `run ${run + 1}/${runs} ${variant.padEnd(5)} motion latency mean ${m.mean.toFixed(1)} ms p95 ${m.p95.toFixed(1)} ms; ` +
            `still: ${r.switchesPerSecond.toFixed(2)} switches/s, loop ${r.loopPerSecond?.toFixed(2) ?? '?'} wake-ups/s, CPU ${r.cpuPercent.toFixed(4)} %`,
        )
      }
    }
  } finally {
    await stage.stop()
  }

  const all = (variant, pick) => results[variant].flatMap(pick)
  const mean = (values) => values.reduce((s, v) => s + v, 0) / values.length
  const rows = []
  for (const variant of ['app', 'blind']) {
    const motion = stats(all(variant, (r) => r.latencies.motion))
    const warp = stats(all(variant, (r) => r.latencies.warp))
    const loop = all(variant, (r) => (r.loopPerSecond === null ? [] : [r.loopPerSecond]))
    rows.push({
      variant: variant === 'app' ? 'as built' : 'blind 33 ms poll',
      motion: `${motion.mean.toFixed(1)} / ${motion.median.toFixed(1)} / ${motion.p95.toFixed(1)} / ${motion.max.toFixed(1)}`,
      warp: `${warp.mean.toFixed(1)} / ${warp.p95.toFixed(1)}`,
      loop: loop.length ? mean(loop).toFixed(2) : '?',
      switches: mean(all(variant, (r) => [r.switchesPerSecond])).toFixed(2),
      cpu: mean(all(variant, (r) => [r.cpuPercent])).toFixed(4),
      ok:
        variant === 'app'
          ? motion.p95 <= BUDGET.latencyMs && (loop.length ? mean(loop) : Infinity) <= BUDGET.wakeups
            ? 'ok'
            : 'OVER'
          : '',
    })
  }
  console.log(
    `${runs} runs per variant, ${crossings * 2} crossings each (3 of 4 by mouse motion, 1 of 4 by warp), ${stillMs / 1000} s still`,
  )
  const head = {
    variant: 'watcher',
    motion: 'motion latency ms mean/median/p95/max',
    warp: 'warp latency ms mean/p95',
    loop: 'still: loop wake-ups/s',
    switches: 'still: context switches/s',
    cpu: 'still: thread CPU %',
    ok: `budget (p95 ≤ ${BUDGET.latencyMs} ms, ≤ ${BUDGET.wakeups} wake-ups/s)`,
  }
  const keys = Object.keys(head)
  const widths = keys.map((k) => Math.max(head[k].length, ...rows.map((r) => String(r[k]).length)))
  const line = (row) =>
    keys
      .map((k, i) => (i === 0 ? String(row[k]).padEnd(widths[i]) : String(row[k]).padStart(widths[i])))
      .join('  ')
  console.log(line(head))
  for (const row of rows) console.log(line(row))
}

main().catch((error) => {
  console.error(error.stack ?? String(error))
  process.exitCode = 2
})
