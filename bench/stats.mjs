#!/usr/bin/env node
// Statistics over a long history, through the real host service: `getStats` and
// `getRecentSessions(30)` as the interface runs them, over 100,000 sessions spread over two
// years, next to two baselines measured in the same run: the round trip of a trivial query
// (the floor of any database call) and the statistics query alone without the page's pass
// over its rows.
//
//   node bench/stats.mjs [--sessions N] [--runs N] [--bin PATH] [--strict]
import { parseArgs } from 'node:util'
import { launchApp, quitApp } from '../e2e/harness/driver.mjs'
import { inPage } from '../e2e/harness/database.mjs'
import { waitFor } from '../e2e/harness/procs.mjs'
import { appBinary, startStage } from '../e2e/harness/stage.mjs'

const { values: options } = parseArgs({
  options: {
    sessions: { type: 'string', default: '100000' },
    runs: { type: 'string', default: '30' },
    bin: { type: 'string' },
    strict: { type: 'boolean', default: false },
  },
})
const sessions = Number(options.sessions)
const runs = Number(options.runs)
const BUDGET_MS = 50
const TWO_YEARS_MS = 730 * 86_400_000

// Fills `sessions` in one statement: evenly spread over the two years before now, durations
// and focused times varied, every fifth one ended early.
const FILL = `
  WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < $2 - 1)
  INSERT INTO sessions (task, duration_minutes, focused_ms, started_at, ended_at, completed)
  SELECT 'Session ' || i, 25 + (i % 4) * 15, ((i * 7919) % 25) * 60000, e - 1500000, e, CASE WHEN i % 5 = 0 THEN 0 ELSE 1 END
  FROM (SELECT i, $1 - (i * $3) AS e FROM n)`

// Runs each probe `runs` times in the page and returns the times in ms.
const MEASURE = `
  const { runs } = args;
  const db = await bridge.db.getSetting('dailyGoalMinutes').then(() => 'sqlite:ombrel.db');
  const call = (cmd, a) => window.webkit.messageHandlers.ombrel.postMessage({ cmd, args: a });
  const windowStart = (() => { const d = new Date(); d.setHours(0, 0, 0, 0); return d.getTime() - 90 * 86400000; })();
  const probes = {
    roundTrip: () => call('shell:sql.select', { db, query: 'SELECT 1 AS one', values: [] }),
    statsQuery: () => call('shell:sql.select', { db, query: 'SELECT focused_ms, ended_at FROM sessions WHERE ended_at >= $1', values: [windowStart] }),
    getStats: () => bridge.getStats(),
    recent30: () => bridge.getRecentSessions(30),
  };
  const times = {};
  for (const [name, probe] of Object.entries(probes)) {
    await probe(); // warm
    times[name] = [];
    for (let i = 0; i < runs; i++) {
      const start = performance.now();
      await probe();
      times[name].push(performance.now() - start);
    }
  }
  return times;
`

const quantile = (sorted, q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))]
const summary = (values) => {
  const sorted = [...values].sort((a, b) => a - b)
  return { median: quantile(sorted, 0.5), p95: quantile(sorted, 0.95), max: sorted.at(-1) }
}

const stage = await startStage()
let app
let status = 0
try {
  app = await launchApp(stage, { binary: options.bin ?? appBinary() })
  await waitFor(() => app.webdriver.executeScript('return Boolean(window.__ombrelBridge)'), {
    timeoutMs: 20000,
    what: 'the page bridge',
  })
  const now = await app.webdriver.executeScript('return Date.now()')
  const fillStart = performance.now()
  const filled = await inPage(
    app.webdriver,
    `await bridge.db.listTasks(); // opens the database and creates the tables
     return window.webkit.messageHandlers.ombrel.postMessage({ cmd: 'shell:sql.execute',
       args: { db: 'sqlite:ombrel.db', query: args.fill, values: [args.now, args.sessions, args.step] } });`,
    { fill: FILL, now, sessions, step: Math.floor(TWO_YEARS_MS / sessions) },
  )
  const fillMs = performance.now() - fillStart
  const parsed = typeof filled === 'string' ? JSON.parse(filled) : filled
  const indexes = await inPage(
    app.webdriver,
    `return window.webkit.messageHandlers.ombrel.postMessage({ cmd: 'shell:sql.select',
       args: { db: 'sqlite:ombrel.db', query: "SELECT name FROM sqlite_master WHERE type = 'index'", values: [] } });`,
  )
  const stats = await inPage(app.webdriver, 'return bridge.getStats()')
  const times = await inPage(app.webdriver, MEASURE, { runs })

  console.error(
    `inserted ${parsed.rowsAffected} sessions in ${fillMs.toFixed(0)} ms; indexes: ${JSON.stringify(typeof indexes === 'string' ? JSON.parse(indexes) : indexes)}`,
  )
  console.error(`getStats: ${JSON.stringify(stats)}`)
  const rows = [
    ['round trip (SELECT 1)', 'roundTrip', '—'],
    ['statistics query alone', 'statsQuery', '—'],
    ['getStats', 'getStats', `≤ ${BUDGET_MS} ms`],
    ['getRecentSessions(30)', 'recent30', '—'],
  ]
  console.log(`${sessions} sessions over two years, ${runs} runs each (ms)`)
  console.log('| what | median | p95 | max | budget |')
  console.log('|---|---|---|---|---|')
  for (const [label, key, budget] of rows) {
    const s = summary(times[key])
    console.log(
      `| ${label} | ${s.median.toFixed(1)} | ${s.p95.toFixed(1)} | ${s.max.toFixed(1)} | ${budget} |`,
    )
    if (key === 'getStats' && s.median > BUDGET_MS) status = options.strict ? 1 : 0
  }
} finally {
  await quitApp(app)
  await stage.stop()
}
process.exit(status)
