// The wall clock set forward or back under a session while the collapsed notch rests and the page sleeps:
// the page hears of it at once, a session that ran out by the new clock ends and is recorded with the time
// that really passed, a remaining time that grew shows on the host's countdown, and no row ends before it
// starts. libfaketime moves the wall clock of the app and its web processes while they run.
import assert from 'node:assert/strict'
import { writeFileSync } from 'node:fs'
import { join } from 'node:path'
import { performance } from 'node:perf_hooks'
import { describe, it } from 'node:test'
import { databaseFile, inPage, inTimer, readRows, waitForMainTimer } from './harness/database.mjs'
import { useApp } from './harness/fixture.mjs'
import { startLoginManager } from './harness/loginManager.mjs'
import { hostValue } from './harness/page.mjs'
import { waitFor } from './harness/procs.mjs'
import { screenshot, shotsFolder } from './harness/screen.mjs'

const HOUR_S = 3600

const app = useApp({
  beforeLaunch: async (stage) => {
    // The login manager first: only the app and its web processes run on the moved clock.
    const login = await startLoginManager(stage)
    const offsetFile = join(stage.root, 'clock-offset')
    writeFileSync(offsetFile, '+0\n')
    Object.assign(stage.env, {
      LD_PRELOAD: '/usr/lib/x86_64-linux-gnu/faketime/libfaketimeMT.so.1',
      FAKETIME_TIMESTAMP_FILE: offsetFile,
      FAKETIME_NO_CACHE: '1',
      FAKETIME_DONT_FAKE_MONOTONIC: '1',
    })
    return { login, offsetFile }
  },
  afterLaunch: ({ webdriver }) => waitForMainTimer(webdriver),
})

const timer = (body) => inTimer(app.webdriver, body)
const status = () => timer('return timer.getState().status')
const statusBecomes = (wanted, what) =>
  waitFor(async () => (await status()) === wanted, { timeoutMs: 5000, what })
/** Sets the app's wall clock `seconds` away from the machine's. */
const setClock = (seconds) =>
  writeFileSync(app.prepared.offsetFile, `${seconds < 0 ? '-' : '+'}${Math.abs(seconds)}\n`)
const hostPlaysWings = () =>
  waitFor(() => inPage(app.webdriver, 'return window.__ombrelWings.getState() === true'), {
    timeoutMs: 20000,
    what: 'the host to play the resting wings',
  })

// libfaketime moves the clock inside the processes only: the kernel never hears of it, so the host's
// timerfd stays silent, and its event is sent here through the host, as the host sends it.
const announceClockSet = () => hostValue(app.webdriver, 'shell:emit', { event: 'clock:set', payload: null })
const sleepAndWake = async () => {
  const { login } = app.prepared
  const seen = login.events.length
  await login.sleep()
  await login.waitForEvent((e) => e.event === 'released', 'the program to let the sleep go', seen)
  return login.wake
}

/** Records the countdown of every description of the wings the page sends the host from now on. */
const tapWings = () =>
  inPage(
    app.webdriver,
    `if (!window.__e2eWingsTap) {
      // On the prototype: WebKit may hand out a fresh wrapper of the handler at any look-up.
      const proto = Object.getPrototypeOf(window.webkit.messageHandlers.ombrel);
      const post = proto.postMessage;
      proto.postMessage = function (message) {
        if (message?.cmd === 'play_wings' && message.args.shown) window.__e2eWings.push(message.args.countdown.map((k) => k.text));
        return post.call(this, message);
      };
      window.__e2eWingsTap = true;
    }
    window.__e2eWings = [];`,
  )
const hostCountdownStartsAt = (pattern, what) =>
  waitFor(
    async () => {
      const sent = await inPage(app.webdriver, 'return window.__e2eWings')
      return sent.some((texts) => pattern.test(texts[0] ?? ''))
    },
    { timeoutMs: 5000, what },
  ).catch(async (e) => {
    throw new Error(
      `${e.message}: ${JSON.stringify(await inPage(app.webdriver, 'return [window.__e2eWings, window.__ombrelWings.getState()]'))}`,
    )
  })

const rowsOf = (task) =>
  readRows(
    databaseFile(app.stage.dirs),
    `SELECT focused_ms, started_at, ended_at, completed FROM sessions WHERE task = '${task}'`,
  )

describe('the wall clock set while the notch rests', () => {
  // what runs (a 25-minute session or a 5-minute break), how far the clock is set, how the page hears of
  // it, the status right after
  const cases = [
    ['session', HOUR_S, 'clock', 'completed'],
    ['session', 24 * HOUR_S, 'clock', 'completed'],
    ['session', -HOUR_S, 'clock', 'running'],
    ['break', HOUR_S, 'wake', 'idle'],
    ['break', -HOUR_S, 'clock', 'break'],
  ]
  for (const [what, by, heard, after] of cases) {
    it(`a ${what}, the clock set by ${by / HOUR_S} h, heard by ${heard}: ${after}`, async () => {
      const task = `Clock ${what} ${by} ${heard}`
      setClock(0)
      await timer('timer.dismiss()')
      const before = performance.now()
      if (what === 'session') {
        await timer(`timer.start(${JSON.stringify(task)}, 25)`)
      } else {
        await timer(`timer.start(${JSON.stringify(task)}, 25); timer.complete(); timer.startBreak(5)`)
      }
      const started = performance.now()
      await hostPlaysWings()
      await tapWings()

      // A sleep does not pause a break; its wake comes after the clock moved.
      const wake = heard === 'wake' ? await sleepAndWake() : null
      const setAt = performance.now()
      setClock(by)
      if (wake) await wake()
      else await announceClockSet()
      await statusBecomes(after, `the ${what} to be ${after} at once`)
      let endedBy = setAt
      if (after === 'running' || after === 'break') {
        // The host's countdown shows the grown remaining time: an hour and more.
        await hostCountdownStartsAt(/^1:\d\d:\d\d$/, 'a countdown of more than an hour on the host')
        await screenshot(app.stage.display, join(shotsFolder(), `clock-${what}-set-back.png`))
        endedBy = performance.now()
        await timer('timer.complete()')
      }
      const ended = performance.now()
      if (what !== 'session') return

      const [row] = await waitFor(
        async () => {
          const rows = await rowsOf(task)
          return rows.length > 0 && rows
        },
        { what: 'the session recorded' },
      )
      assert.ok(row.ended_at >= row.started_at, `a row from ${row.started_at} to ${row.ended_at}`)
      // The time that really passed: from the start to the clock's move when that ended it, else to its completion.
      const least = endedBy - started
      const most = ended - before
      assert.ok(
        row.focused_ms >= least - 1000 && row.focused_ms <= most + 1000,
        `focused ${row.focused_ms} ms, between ${Math.round(least)} and ${Math.round(most)} ms really passed`,
      )
      assert.equal(row.completed, by > 0 ? 1 : 0)
    })
  }
})
