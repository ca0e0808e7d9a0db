// CPU of a whole process tree (the host plus its WebKit processes) over a window of time.
import { setTimeout as sleep } from 'node:timers/promises'
import { processTree } from '../../e2e/harness/procs.mjs'

export const TICKS_PER_SECOND = 100 // USER_HZ on Linux

/** CPU ticks per process of the tree, keyed so a reused PID is not mistaken for the same process. */
function cpuTicks(rootPid) {
  const ticks = new Map()
  for (const stat of processTree(rootPid)) ticks.set(`${stat.pid}:${stat.starttime}`, stat.utime + stat.stime)
  return ticks
}

function percentOf(before, after, seconds) {
  let ticks = 0
  for (const [key, total] of after) ticks += total - (before.get(key) ?? 0)
  return (ticks / TICKS_PER_SECOND / seconds) * 100
}

/** Percent of one core the tree under `rootPid` used while waiting `ms`. */
export async function treeCpuPercent(rootPid, ms) {
  return (await cpuPercents([rootPid], ms))[0]
}

/** Percent of one core each tree of `rootPids` used over the same wait of `ms`. */
export async function cpuPercents(rootPids, ms) {
  const before = rootPids.map(cpuTicks)
  const t0 = performance.now()
  await sleep(ms)
  const after = rootPids.map(cpuTicks)
  const seconds = (performance.now() - t0) / 1000
  return rootPids.map((_, i) => percentOf(before[i], after[i], seconds))
}

export function median(values) {
  const sorted = [...values].sort((a, b) => a - b)
  const mid = sorted.length >> 1
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2
}
