#!/usr/bin/env node
// Start-up time, idle memory and idle CPU of the whole process tree (host plus
// its WebKit web and network processes), for the app and for the floor: the same
// shell showing a bare page (`--floor`). Both are measured alternately in one run
// on one private display and bus, so the difference is what the interface costs.
//
//   node bench/idle.mjs [--runs N] [--settle S] [--idle S] [--bin PATH] [--strict]
import { existsSync, readFileSync } from 'node:fs'
import { setTimeout as sleep } from 'node:timers/promises'
import { parseArgs } from 'node:util'
import { processTree, readStat, waitForLine } from '../e2e/harness/procs.mjs'
import { appBinary, freshHome, startStage } from '../e2e/harness/stage.mjs'
import { median, treeCpuPercent } from './lib/treeCpu.mjs'

const { values: options } = parseArgs({
  options: {
    runs: { type: 'string', default: '3' },
    settle: { type: 'string', default: '10' },
    idle: { type: 'string', default: '30' },
    bin: { type: 'string' },
    strict: { type: 'boolean', default: false },
  },
})
const runs = Number(options.runs)
const settleMs = Number(options.settle) * 1000
const idleMs = Number(options.idle) * 1000
const binary = options.bin ?? appBinary()

// Budgets over the floor measured in the same run.
const BUDGETS = {
  readyMs: { over: 100, label: '≤ floor + 100 ms' },
  pssMb: { over: 30, label: '≤ floor + 30 MB' },
  cpuPercent: { max: 1.5, label: '≤ 1.5 %' },
}

// Proportional set size of one process, whole and split into anonymous and file-backed (kB).
function pssKb(pid) {
  let text
  try {
    text = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8')
  } catch {
    return { total: 0, anon: 0, file: 0 } // exited between listing and reading
  }
  const field = (name) => Number(text.match(new RegExp(`^${name}:\\s+(\\d+) kB`, 'm'))?.[1] ?? 0)
  return { total: field('Pss'), anon: field('Pss_Anon'), file: field('Pss_File') }
}

const megabytes = (kb) => (kb / 1024).toFixed(1)

async function measureOnce(stage, variant, index) {
  const { env } = freshHome(stage, `${variant}-${index}`)
  const args = ['--report-ready', ...(variant === 'floor' ? ['--floor'] : [])]
  const started = performance.now()
  const child = stage.registry.spawn(variant, binary, args, { env })
  try {
    await waitForLine(child, child.stdout, /^ready$/, 60000, `${variant} --report-ready`)
    const readyMs = performance.now() - started
    child.stdout.resume() // keep draining whatever else it prints

    await sleep(settleMs)
    const tree = processTree(child.pid)
    const byProcess = tree.map((stat) => ({ comm: stat.comm, ...pssKb(stat.pid) }))
    const pssMb = byProcess.reduce((sum, entry) => sum + entry.total, 0) / 1024

    const cpuPercent = await treeCpuPercent(child.pid, idleMs)

    if (readStat(child.pid) === null) throw new Error(`${variant} exited during the measurement`)
    return { readyMs, pssMb, cpuPercent, byProcess }
  } finally {
    await stage.registry.stopTree(child.pid)
  }
}

function verdict(key, floor, app) {
  const budget = BUDGETS[key]
  const ok = budget.max !== undefined ? app <= budget.max : app - floor <= budget.over
  return `${budget.label} ${ok ? 'ok' : 'OVER'}`
}

async function main() {
  if (!existsSync(binary)) throw new Error(`no binary at ${binary}: build the host first or pass --bin`)
  const stage = await startStage()
  const results = { floor: [], app: [] }
  try {
    for (let run = 0; run < runs; run++) {
      // Alternate which goes first so neither always gets the warmer caches.
      const order = run % 2 === 0 ? ['floor', 'app'] : ['app', 'floor']
      for (const variant of order) {
        const result = await measureOnce(stage, variant, run)
        results[variant].push(result)
        console.error(
          `run ${run + 1}/${runs} ${variant.padEnd(5)} ready ${result.readyMs.toFixed(0)} ms, ` +
            `PSS ${result.pssMb.toFixed(1)} MB, CPU ${result.cpuPercent.toFixed(2)} % ` +
            `(${result.byProcess.map((p) => p.comm).join(', ')})`,
        )
        for (const p of result.byProcess)
          console.error(
            `    ${p.comm.padEnd(16)} PSS ${megabytes(p.total)} MB ` +
              `(anonymous ${megabytes(p.anon)}, files ${megabytes(p.file)})`,
          )
      }
    }
  } finally {
    await stage.stop()
  }

  const rows = [
    ['start to ready (ms)', 'readyMs', 0],
    ['PSS, whole tree (MB)', 'pssMb', 1],
    [`idle CPU over ${idleMs / 1000} s (% of a core)`, 'cpuPercent', 2],
  ]
  const table = rows.map(([label, key, digits]) => {
    const floor = median(results.floor.map((r) => r[key]))
    const app = median(results.app.map((r) => r[key]))
    return {
      label,
      floor: floor.toFixed(digits),
      app: app.toFixed(digits),
      delta: (app - floor).toFixed(digits),
      budget: verdict(key, floor, app),
    }
  })
  const widths = ['label', 'floor', 'app', 'delta', 'budget'].map((k) =>
    Math.max(k.length, ...table.map((row) => String(row[k]).length)),
  )
  const line = (cells) =>
    cells.map((cell, i) => (i === 0 ? cell.padEnd(widths[i]) : cell.padStart(widths[i]))).join('  ')
  console.log(`medians of ${runs} runs each; ${settleMs / 1000} s settle`)
  console.log(line(['measure', 'floor', 'app', 'delta', 'budget']))
  for (const row of table) console.log(line([row.label, row.floor, row.app, row.delta, row.budget]))
  if (options.strict && table.some((row) => row.budget.endsWith('OVER'))) process.exitCode = 1
}

main().catch((error) => {
  console.error(error.stack ?? String(error))
  process.exitCode = 2
})
