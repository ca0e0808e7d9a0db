#!/usr/bin/env node
// Idle CPU of the collapsed notch showing only the 20-point companion (looping, breathing and
// playing its idle gestures), in the real binary, against the bare --floor page of the same run.
// Each page variant of bench/companion/main.tsx is built with Vite and embedded into its own copy
// of the host (the host embeds whatever OMBREL_UI_DIST points at), so nothing in the app changes.
//
//   node bench/companion.mjs [--runs N] [--settle S] [--idle S] [--variants a,b] [--work DIR]
//   node bench/companion.mjs --shots DIR     # screenshots of every mood at 20, 44 and 48 points
import { execFile } from 'node:child_process'
import { copyFileSync, existsSync, mkdirSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { setTimeout as sleep } from 'node:timers/promises'
import { fileURLToPath, pathToFileURL } from 'node:url'
import { parseArgs, promisify } from 'node:util'
import { readStat, waitForLine } from '../e2e/harness/procs.mjs'
import { screenshot } from '../e2e/harness/screen.mjs'
import { freshHome, startStage } from '../e2e/harness/stage.mjs'
import { median, treeCpuPercent } from './lib/treeCpu.mjs'

const run = promisify(execFile)
const repoRoot = fileURLToPath(new URL('../', import.meta.url))
const uiRoot = join(repoRoot, 'ui')
const BUDGET_PERCENT = 1.5 // idle CPU of the collapsed notch, whole tree

const { values: options } = parseArgs({
  options: {
    runs: { type: 'string', default: '3' },
    settle: { type: 'string', default: '10' },
    idle: { type: 'string', default: '60' },
    variants: { type: 'string', default: 'still,smooth,stepped' },
    work: { type: 'string', default: join(tmpdir(), 'ombrel-bench-companion') },
    shots: { type: 'string' },
  },
})
const work = options.work

async function buildPage(variant) {
  const outDir = join(work, `dist-${variant}`)
  const { build } = await import(pathToFileURL(join(uiRoot, 'node_modules/vite/dist/node/index.js')).href)
  const { default: react } = await import(
    pathToFileURL(join(uiRoot, 'node_modules/@vitejs/plugin-react/dist/index.js')).href
  )
  const fromUi = (name) => join(uiRoot, 'node_modules', name)
  await build({
    configFile: false,
    root: join(repoRoot, 'bench/companion'),
    base: '/',
    logLevel: 'warn',
    plugins: [react()],
    // The page lives outside ui/, so its own imports are pointed at ui's packages.
    resolve: {
      alias: { react: fromUi('react'), 'react-dom': fromUi('react-dom'), zustand: fromUi('zustand') },
    },
    define: { 'import.meta.env.VITE_COMPANION_VARIANT': JSON.stringify(variant) },
    build: { outDir, emptyOutDir: true, modulePreload: { polyfill: false }, assetsInlineLimit: 0 },
  })
  return outDir
}

/** A copy of the host with the variant's page embedded as its interface. */
async function buildBinary(variant) {
  const dist = await buildPage(variant)
  const buildDir = join(work, 'build')
  await run('cmake', [
    '-S',
    repoRoot,
    '-B',
    buildDir,
    '-DCMAKE_BUILD_TYPE=RelWithDebInfo',
    `-DOMBREL_UI_DIST=${dist}`,
  ])
  await run('cmake', ['--build', buildDir, '-j2', '--target', 'ombrel'], { maxBuffer: 64 << 20 })
  const binary = join(work, `ombrel-${variant}`)
  copyFileSync(join(buildDir, 'host/ombrel'), binary)
  console.error(`built ${binary}`)
  return binary
}

async function launch(stage, name, binary, args) {
  const { env } = freshHome(stage, `${name}-${Math.random().toString(36).slice(2)}`)
  const child = stage.registry.spawn(name, binary, ['--report-ready', ...args], { env })
  await waitForLine(child, child.stdout, /^ready$/, 60000, `${name} --report-ready`)
  child.stdout.resume()
  return child
}

async function measureOnce(stage, name, binary, args) {
  const child = await launch(stage, name, binary, args)
  try {
    await sleep(Number(options.settle) * 1000)
    const cpuPercent = await treeCpuPercent(child.pid, Number(options.idle) * 1000)
    if (readStat(child.pid) === null) throw new Error(`${name} exited during the measurement`)
    return cpuPercent
  } finally {
    await stage.registry.stopTree(child.pid)
  }
}

async function shots(dir) {
  mkdirSync(dir, { recursive: true })
  const binary = await buildBinary('gallery')
  const stage = await startStage()
  try {
    const child = await launch(stage, 'gallery', binary, [])
    // Past the first loop frames, mid-way through a breath.
    for (const at of [3, 6]) {
      await sleep(3000)
      const path = join(dir, `companion-gallery-${at}s.png`)
      await screenshot(stage.display, path)
      console.log(path)
    }
    await stage.registry.stopTree(child.pid)
  } finally {
    await stage.stop()
  }
}

async function measure() {
  const variants = options.variants.split(',').filter(Boolean)
  const binaries = {}
  for (const variant of variants) binaries[variant] = await buildBinary(variant)
  // The floor is the bare page of the same shell: any of the copies serves.
  const candidates = [
    ['floor', binaries[variants[0]], ['--floor']],
    ...variants.map((v) => [v, binaries[v], []]),
  ]
  const results = Object.fromEntries(candidates.map(([name]) => [name, []]))
  const stage = await startStage()
  try {
    const runs = Number(options.runs)
    for (let r = 0; r < runs; r++) {
      // Rotate the order so no variant always runs first.
      const order = candidates.map((_, i) => candidates[(i + r) % candidates.length])
      for (const [name, binary, args] of order) {
        const cpu = await measureOnce(stage, name, binary, args)
        results[name].push(cpu)
        console.error(`run ${r + 1}/${runs} ${name.padEnd(8)} CPU ${cpu.toFixed(2)} %`)
      }
    }
  } finally {
    await stage.stop()
  }
  const floor = median(results.floor)
  console.log(
    `idle CPU of the whole tree, % of one core; medians of ${options.runs} runs, ${options.idle} s each after ${options.settle} s`,
  )
  console.log('variant    median   over floor   runs')
  for (const [name] of candidates) {
    const m = median(results[name])
    const verdict =
      name === 'floor'
        ? ''
        : m <= BUDGET_PERCENT
          ? `  ≤ ${BUDGET_PERCENT} % ok`
          : `  > ${BUDGET_PERCENT} % OVER`
    console.log(
      `${name.padEnd(9)} ${m.toFixed(2).padStart(7)}  ${(m - floor).toFixed(2).padStart(11)}   ${results[name].map((v) => v.toFixed(2)).join(' ')}${verdict}`,
    )
  }
}

async function main() {
  mkdirSync(work, { recursive: true })
  if (!existsSync(join(uiRoot, 'node_modules/vite')))
    throw new Error('ui/node_modules is missing: run npm ci in ui/ first')
  if (options.shots) await shots(options.shots)
  else await measure()
}

main().catch((error) => {
  console.error(error.stack ?? String(error))
  process.exitCode = 2
})
