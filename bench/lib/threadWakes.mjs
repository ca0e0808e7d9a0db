// CPU and wake-ups of every thread of a process tree over a window. On a virtual machine each
// wake-up costs a few hundred microseconds across the context switches around it, so which thread
// wakes how often explains most of an idle figure.
import { readdirSync, readFileSync } from 'node:fs'
import { processTree, readStat } from '../../e2e/harness/procs.mjs'
import { TICKS_PER_SECOND } from './treeCpu.mjs'

function readThread(pid, tid) {
  try {
    const stat = readStat(`${pid}/task/${tid}`)
    const status = readFileSync(`/proc/${pid}/task/${tid}/status`, 'utf8')
    const switches = (name) => Number(new RegExp(`^${name}:\\s+(\\d+)`, 'm').exec(status)?.[1] ?? 0)
    return {
      name: stat.comm,
      ticks: stat.utime + stat.stime,
      wakes: switches('voluntary_ctxt_switches') + switches('nonvoluntary_ctxt_switches'),
    }
  } catch {
    return null // ended between the listing and the read
  }
}

/** Every thread of the tree under `rootPid` now, keyed by process and thread id. */
export function threadSnapshot(rootPid) {
  const threads = new Map()
  for (const process of processTree(rootPid)) {
    let tids
    try {
      tids = readdirSync(`/proc/${process.pid}/task`)
    } catch {
      continue // ended since the listing
    }
    for (const tid of tids) {
      const thread = readThread(process.pid, tid)
      if (thread) threads.set(`${process.pid}/${tid}`, { ...thread, process: process.comm })
    }
  }
  return threads
}

/** Lines of the threads that ran between two snapshots, busiest first: % of a core and wake-ups/s. */
export function threadReport(before, after, seconds) {
  const rows = []
  for (const [key, now] of after) {
    // A thread born during the window (a player started again) ran all of its time inside it.
    const then = before.get(key) ?? { ticks: 0, wakes: 0 }
    const cpu = ((now.ticks - then.ticks) / TICKS_PER_SECOND / seconds) * 100
    const wakes = (now.wakes - then.wakes) / seconds
    if (cpu > 0 || wakes >= 0.5) rows.push({ label: `${now.process}/${now.name} ${key}`, cpu, wakes })
  }
  rows.sort((a, b) => b.cpu - a.cpu || b.wakes - a.wakes)
  return rows.map(
    (r) =>
      `  ${r.label.padEnd(44)} ${r.cpu.toFixed(2).padStart(6)} %  ${r.wakes.toFixed(1).padStart(6)} wake-ups/s`,
  )
}
