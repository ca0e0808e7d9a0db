// Process bookkeeping for a test run: everything we start (and everything those
// processes start, such as the app launched by WebKitWebDriver and its WebKit
// helpers) is stopped by PID at teardown, even when a test fails half-way.
import { spawn } from 'node:child_process'
import { readFileSync, readdirSync } from 'node:fs'
import { constants } from 'node:os'
import { setTimeout as sleep } from 'node:timers/promises'

/** Parsed /proc/<pid>/stat, or null when the process is gone. */
export function readStat(pid) {
  let text
  try {
    text = readFileSync(`/proc/${pid}/stat`, 'utf8')
  } catch {
    return null
  }
  // The command name may contain spaces and parentheses: split after the last ')'.
  const close = text.lastIndexOf(')')
  const fields = text.slice(close + 2).split(' ')
  return {
    pid,
    comm: text.slice(text.indexOf('(') + 1, close),
    state: fields[0],
    ppid: Number(fields[1]),
    utime: Number(fields[11]),
    stime: Number(fields[12]),
    starttime: Number(fields[19]),
  }
}

function allStats() {
  const stats = []
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue
    const stat = readStat(Number(name))
    if (stat) stats.push(stat)
  }
  return stats
}

/** The process and all its live descendants, parents before children. */
export function processTree(rootPid) {
  const byParent = new Map()
  let root = null
  for (const stat of allStats()) {
    if (stat.pid === rootPid) root = stat
    if (!byParent.has(stat.ppid)) byParent.set(stat.ppid, [])
    byParent.get(stat.ppid).push(stat)
  }
  if (!root) return []
  const tree = [root]
  for (let i = 0; i < tree.length; i++) tree.push(...(byParent.get(tree[i].pid) ?? []))
  return tree
}

function alive(stat) {
  const now = readStat(stat.pid)
  // Same PID and start time: still our process, not a reused PID. Zombies are done.
  return now !== null && now.starttime === stat.starttime && now.state !== 'Z'
}

function signal(stat, sig) {
  if (!alive(stat)) return
  try {
    process.kill(stat.pid, sig)
  } catch {
    // Already gone.
  }
}

async function terminate(stats, graceMs) {
  for (const stat of stats) signal(stat, 'SIGTERM')
  const deadline = Date.now() + graceMs
  let live = stats.filter(alive)
  while (live.length > 0 && Date.now() < deadline) {
    await sleep(50)
    live = live.filter(alive)
  }
  for (const stat of live) signal(stat, 'SIGKILL')
  while (live.length > 0 && Date.now() < deadline + 2000) {
    await sleep(50)
    live = live.filter(alive)
  }
}

const registries = new Set()

function killEverythingNow() {
  for (const registry of registries) registry.killNow()
}
process.once('exit', killEverythingNow)
for (const sig of ['SIGINT', 'SIGTERM', 'SIGHUP']) {
  process.once(sig, () => {
    killEverythingNow()
    process.exit(128 + constants.signals[sig])
  })
}

/**
 * Starts processes and remembers every one of them (and, through `adoptTree`,
 * their descendants) so that `stopAll` can end them all by PID.
 */
export class ProcessRegistry {
  #known = new Map() // pid -> stat at the time we learned of it

  constructor() {
    registries.add(this)
  }

  /** Spawns a process; `name` is used in error messages. */
  spawn(name, command, args, options = {}) {
    const child = spawn(command, args, { stdio: ['ignore', 'pipe', 'pipe'], ...options })
    child.name = name
    child.stderrText = ''
    child.stderr?.setEncoding('utf8')
    child.stderr?.on('data', (chunk) => {
      // Keep the tail only: enough to explain a failure.
      child.stderrText = (child.stderrText + chunk).slice(-8000)
    })
    child.exited = new Promise((resolve) => child.once('exit', (code, sig) => resolve({ code, sig })))
    child.once('error', (error) => {
      child.spawnError = error
    })
    if (child.pid !== undefined) this.#remember(child.pid)
    return child
  }

  /** Remembers the process and its current descendants for teardown. */
  adoptTree(pid) {
    for (const stat of processTree(pid)) this.#known.set(stat.pid, stat)
  }

  #remember(pid) {
    const stat = readStat(pid)
    if (stat) this.#known.set(pid, stat)
  }

  /** Everything still alive that we know of, including descendants born since. */
  #liveSet() {
    for (const stat of [...this.#known.values()]) {
      if (alive(stat)) this.adoptTree(stat.pid)
    }
    return [...this.#known.values()].filter(alive)
  }

  /** Stops one process and its descendants (SIGTERM, then SIGKILL after `graceMs`). */
  async stopTree(pid, graceMs = 3000) {
    this.adoptTree(pid)
    await terminate(processTree(pid).reverse(), graceMs)
  }

  /** Stops everything this registry started or adopted; throws if anything survives. */
  async stopAll(graceMs = 3000) {
    await terminate(this.#liveSet().reverse(), graceMs) // children before parents
    for (let i = 0; i < 40 && this.#liveSet().length > 0; i++) {
      for (const stat of this.#liveSet()) signal(stat, 'SIGKILL')
      await sleep(50)
    }
    const left = this.#liveSet()
    this.#known.clear()
    registries.delete(this)
    if (left.length > 0) {
      throw new Error(
        `processes still alive after teardown: ${left.map((s) => `${s.comm}(${s.pid})`).join(', ')}`,
      )
    }
  }

  /** Last-resort synchronous kill when the test process itself is exiting. */
  killNow() {
    for (const stat of this.#liveSet()) signal(stat, 'SIGKILL')
  }
}

/**
 * Calls `onLine` with every whole line `stream` prints from now on; returns a function that stops it. Readers
 * that want the lines after a "ready" line attach before waiting for it: a helper that prints "ready" and its
 * first record at once hands both over in one chunk, and a reader attached later would never see the record.
 */
export function onLines(stream, onLine) {
  let buffer = ''
  const onData = (chunk) => {
    buffer += chunk
    const lines = buffer.split('\n')
    buffer = lines.pop()
    for (const line of lines) onLine(line)
  }
  stream.setEncoding('utf8')
  stream.on('data', onData)
  return () => stream.off('data', onData)
}

/** Collects into `records` the JSON records `stream` prints, one a line, from now on; other lines are skipped. */
export function collectRecords(stream, records = []) {
  onLines(stream, (line) => {
    if (line.startsWith('{')) records.push(JSON.parse(line))
  })
  return records
}

/** Resolves with the first line of `stream` that matches `pattern`. */
export function waitForLine(child, stream, pattern, timeoutMs, what) {
  return new Promise((resolve, reject) => {
    let settled = false
    const timer = setTimeout(
      () => finish(new Error(`${what}: no matching line within ${timeoutMs} ms`)),
      timeoutMs,
    )
    const stop = onLines(stream, (line) => {
      const match = line.match(pattern)
      if (match) finish(null, match)
    })
    const onExit = (code, sig) =>
      finish(
        new Error(`${what} exited (code ${code}, signal ${sig}) before ready: ${child.stderrText ?? ''}`),
      )
    function finish(error, match) {
      if (settled) return
      settled = true
      clearTimeout(timer)
      stop()
      child.off('exit', onExit)
      if (error) reject(error)
      else resolve(match)
    }
    child.once('exit', onExit)
  })
}

/** Polls `probe` until it returns a truthy value. */
export async function waitFor(probe, { timeoutMs = 10000, intervalMs = 50, what = 'condition' } = {}) {
  const deadline = Date.now() + timeoutMs
  let lastError
  for (;;) {
    try {
      const value = await probe()
      if (value) return value
    } catch (error) {
      lastError = error
    }
    if (Date.now() > deadline) {
      throw new Error(
        `timed out after ${timeoutMs} ms waiting for ${what}${lastError ? `: ${lastError.message}` : ''}`,
      )
    }
    await sleep(intervalMs)
  }
}
