import { describe, expect, it } from 'vitest'
import {
  at,
  createComputer,
  settle,
  type Computer,
  type MainWindow,
  type SoundCall,
} from './testing/mainWindowFixture'

const MIN = 60_000

/** 10:00: rain is the chosen sound and "Write report" starts for 25 minutes. */
async function startAtTen(pc: Computer): Promise<MainWindow> {
  pc.store('ambientSound', 'rain')
  const w = await pc.launch()
  w.timer.start('Write report', 25)
  await settle()
  return w
}

const row = (focused: number, started: number, ended: number, completed: 0 | 1, task = 'Write report') => ({
  task,
  duration_minutes: 25,
  focused_ms: focused,
  started_at: started,
  ended_at: ended,
  completed,
})

describe('recovery at start', () => {
  // case, what the first run does after its 10:00 start, restart time,
  // then the restarted window: timer fields, rows, sounds, notifications, status item
  const cases: [
    string,
    (w: MainWindow, pc: Computer) => void,
    number,
    Record<string, unknown>,
    ReturnType<typeof row>[],
    SoundCall[],
    [string, string][],
    string[],
  ][] = [
    [
      'running, quit at 10:05, restarted at 10:10: it runs on to 10:25',
      () => {},
      at(10, 10),
      {
        status: 'running',
        endsAt: at(10, 25),
        startedAt: at(10, 0),
        task: 'Write report',
        lastDurationMinutes: 25,
      },
      [],
      [
        ['chime', 'start'],
        ['ambient', 'rain'],
      ],
      [],
      ['running'],
    ],
    [
      'running, restarted at 10:40 after it ran out: recorded whole and completed',
      () => {},
      at(10, 40),
      { status: 'completed', endsAt: at(10, 25), startedAt: at(10, 0), task: 'Write report' },
      [row(25 * MIN, at(10, 0), at(10, 25), 1)],
      [['stop'], ['chime', 'complete']],
      [['Session complete', 'Great work.']],
      ['completed'],
    ],
    [
      'paused at 10:05, restarted the next day: still paused with 20 minutes left',
      (w, pc) => {
        pc.clock.passTo(at(10, 5))
        w.timer.pause()
      },
      at(9, 0, 0, 10),
      { status: 'paused', pausedRemainingMs: 20 * MIN, endsAt: at(10, 25) },
      [],
      [['stop'], ['chime', 'pause']],
      [],
      ['paused'],
    ],
    [
      'a break that ended while closed is dropped',
      (w, pc) => {
        pc.clock.passTo(at(10, 25))
        w.timer.complete()
        w.timer.startBreak(5)
      },
      at(10, 40),
      { status: 'idle', task: '' },
      [row(25 * MIN, at(10, 0), at(10, 25), 1)],
      [],
      [],
      [],
    ],
    [
      'a break still under way goes on with the wind',
      (w, pc) => {
        pc.clock.passTo(at(10, 25))
        w.timer.complete()
        w.timer.startBreak(5)
      },
      at(10, 28),
      { status: 'break', endsAt: at(10, 30) },
      [row(25 * MIN, at(10, 0), at(10, 25), 1)],
      [['ambient', 'wind']],
      [],
      ['break'],
    ],
  ]

  it.each(cases)('%s', async (_case, before, restartAt, timer, rows, sounds, notified, tray) => {
    const pc = createComputer()
    const first = await startAtTen(pc)
    before(first, pc)
    await settle()
    const stored = pc.setting('activeSession')

    pc.clock.passTo(restartAt)
    const w = await pc.launch()
    expect(w.timer.getState()).toMatchObject(timer)
    expect(pc.sessions()).toEqual(rows)
    expect(w.sounds).toEqual(sounds)
    expect(w.notified).toEqual(notified)
    expect(w.tray).toEqual(tray)
    // Recovery writes nothing back, except that a recorded run-out session lets go of its key.
    expect(pc.setting('activeSession')).toBe(timer.status === 'completed' ? null : stored)
  })

  it('a session that ran out is recorded once, however often the program starts before the card goes', async () => {
    const pc = createComputer()
    await startAtTen(pc)
    const stored = pc.setting('activeSession')!
    pc.clock.passTo(at(10, 40))
    await pc.launch()

    pc.clock.passTo(at(10, 41))
    const second = await pc.launch()
    expect(second.timer.getState().status).toBe('idle')
    expect(second.notified).toEqual([])

    // The program ended after writing the row but before the key was gone.
    pc.store('activeSession', stored)
    const third = await pc.launch()
    expect(third.timer.getState().status).toBe('completed')
    expect(pc.sessions()).toEqual([row(25 * MIN, at(10, 0), at(10, 25), 1)])
    expect(pc.setting('activeSession')).toBeNull()
  })

  it('a restored session is written again by the first change after it, not by recovery', async () => {
    const pc = createComputer()
    await startAtTen(pc)
    pc.clock.passTo(at(10, 10))
    const w = await pc.launch()
    pc.clock.passTo(at(10, 12))
    w.timer.pause()
    await settle()
    expect(JSON.parse(pc.setting('activeSession')!)).toMatchObject({
      status: 'paused',
      pausedRemainingMs: 13 * MIN,
    })
  })

  it('a restored session waits for the sound settings, so it plays the stored choice', async () => {
    const pc = createComputer()
    await startAtTen(pc)
    pc.clock.passTo(at(10, 10))
    let release!: () => void
    const w = await pc.launch({ soundHeld: new Promise((resolve) => (release = resolve)) })
    expect([w.timer.getState().status, w.sounds]).toEqual(['idle', []])
    release()
    await settle()
    expect([w.timer.getState().status, w.sounds]).toEqual([
      'running',
      [
        ['chime', 'start'],
        ['ambient', 'rain'],
      ],
    ])
  })

  // stored "lastDurationMinutes", the duration the composer offers after the start
  it.each([
    ['37', 37],
    ['1', 1],
    ['600', 600],
    ['2.5', 25],
    ['601', 25],
    ['1e6', 25],
    ['0', 25],
    ['-5', 25],
    ['abc', 25],
    ['', 25],
  ])('"lastDurationMinutes" stored as %j gives %d', async (text, minutes) => {
    const pc = createComputer()
    pc.store('lastDurationMinutes', text)
    const w = await pc.launch()
    expect(w.timer.getState().lastDurationMinutes).toBe(minutes)
    expect(w.timer.getState().status).toBe('idle')
  })
})

describe('a finished session is recorded once and never lost', () => {
  const insert = (r: ReturnType<typeof row>) =>
    `INSERT INTO sessions (task, duration_minutes, focused_ms, started_at, ended_at, completed) VALUES
     ('${r.task}', ${r.duration_minutes}, ${r.focused_ms}, ${r.started_at}, ${r.ended_at}, ${r.completed})`
  const late = at(10, 25) + 137

  // case, the session as stored (edited), the row an older build wrote before it ended, rows after the restart
  const olderRows: [
    string,
    (s: Record<string, unknown>) => void,
    ReturnType<typeof row>,
    ReturnType<typeof row>[],
  ][] = [
    [
      'its run-out, written 137 ms after the end',
      () => {},
      row(25 * MIN, at(10, 0), late, 1),
      [row(25 * MIN, at(10, 0), late, 1)],
    ],
    [
      '"Complete session" with 5 minutes left',
      () => {},
      row(20 * MIN, at(10, 0), at(10, 20), 0),
      [row(20 * MIN, at(10, 0), at(10, 20), 0)],
    ],
    [
      'its run-out 137 ms late, stored without a start',
      (s) => (s.startedAt = 0),
      row(25 * MIN, at(10, 0) + 137, late, 1),
      [row(25 * MIN, at(10, 0) + 137, late, 1)],
    ],
    [
      'an earlier session of the same task is another session',
      () => {},
      row(25 * MIN, at(9, 0), at(9, 25), 1),
      [row(25 * MIN, at(9, 0), at(9, 25), 1), row(25 * MIN, at(10, 0), at(10, 25), 1)],
    ],
  ]

  it.each(olderRows)('a key left beside a row older builds wrote, %s', async (_case, edit, written, rows) => {
    const pc = createComputer()
    await startAtTen(pc)
    const session = JSON.parse(pc.setting('activeSession')!) as Record<string, unknown>
    edit(session)
    pc.store('activeSession', JSON.stringify(session))
    pc.exec(insert(written))

    pc.clock.passTo(at(10, 40))
    for (let start = 0; start < 2; start += 1) await pc.launch()
    expect(pc.sessions()).toEqual(rows)
    expect(pc.setting('activeSession')).toBeNull()
  })

  // case, the trigger that makes one of the two writes fail
  const failing: [string, string][] = [
    [
      'the row cannot be inserted',
      "CREATE TRIGGER broken BEFORE INSERT ON sessions BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END",
    ],
    [
      'the key cannot be removed',
      "CREATE TRIGGER broken BEFORE DELETE ON settings WHEN old.key = 'activeSession' BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END",
    ],
  ]

  it.each(failing)(
    '%s when it runs out: neither write stands, and the next start records it once',
    async (_case, trigger) => {
      const pc = createComputer()
      const w = await startAtTen(pc)
      const stored = pc.setting('activeSession')
      pc.exec(trigger)
      pc.clock.passTo(late)
      w.timer.complete()
      await settle()
      // The card goes by itself; the key still waits for the row.
      w.timer.dismiss()
      await settle()
      expect([pc.sessions(), pc.setting('activeSession')]).toEqual([[], stored])

      // The program ends here; the file is writable again at the next start.
      pc.exec('DROP TRIGGER broken')
      pc.clock.passTo(at(10, 40))
      await pc.launch()
      expect(pc.sessions()).toEqual([row(25 * MIN, at(10, 0), at(10, 25), 1)])
      expect(pc.setting('activeSession')).toBeNull()
    },
  )

  it('a failed recording is tried again, and a session started meanwhile is stored after it', async () => {
    const pc = createComputer()
    const w = await startAtTen(pc)
    pc.exec(failing[0]![1])
    pc.clock.passTo(late)
    w.timer.complete()
    w.timer.start('Read', 45)
    await settle()
    const read = pc.setting('activeSession')
    expect(JSON.parse(read!)).toMatchObject({ task: 'Write report' })

    pc.exec('DROP TRIGGER broken')
    w.retryFailed()
    await settle()
    expect(pc.sessions()).toEqual([row(25 * MIN, at(10, 0), late, 1)])
    expect(JSON.parse(pc.setting('activeSession')!)).toMatchObject({ status: 'running', task: 'Read' })
  })
})

describe('the rejected "activeSession"', () => {
  const good = {
    status: 'running',
    task: 'x',
    durationMinutes: 25,
    endsAt: at(10, 25),
    pausedRemainingMs: 0,
    startedAt: at(10, 0),
  }
  const texts: [string, string][] = [
    ['not JSON', '{"status":"running",'],
    ['a JSON array', '[]'],
    ['JSON null', 'null'],
    ['a missing member', JSON.stringify({ ...good, startedAt: undefined })],
    ['a number as text', JSON.stringify({ ...good, endsAt: String(good.endsAt) })],
    ['a task that is not text', JSON.stringify({ ...good, task: 7 })],
    ['an idle status', JSON.stringify({ ...good, status: 'idle' })],
    ['a completed status', JSON.stringify({ ...good, status: 'completed' })],
    ['a duration of 0', JSON.stringify({ ...good, durationMinutes: 0 })],
    ['a negative duration', JSON.stringify({ ...good, durationMinutes: -25 })],
    ['a null pause', JSON.stringify({ ...good, pausedRemainingMs: null })],
    // Out of range: such a session could never be completed and recorded.
    ['a duration of 1e308', JSON.stringify({ ...good, durationMinutes: 1e308 })],
    ['a duration past 600 minutes', JSON.stringify({ ...good, durationMinutes: 601 })],
    ['a duration of 2.5 minutes', JSON.stringify({ ...good, durationMinutes: 2.5 })],
    ['a start before 1970', JSON.stringify({ ...good, startedAt: -1 })],
    ['a pause longer than the session', JSON.stringify({ ...good, pausedRemainingMs: 26 * MIN })],
    ['a negative pause', JSON.stringify({ ...good, pausedRemainingMs: -1 })],
  ]

  it.each(texts)(
    '%s: the timer starts idle and the text stays until the timer changes',
    async (_case, text) => {
      const pc = createComputer(at(10, 10))
      pc.store('activeSession', text)
      const w = await pc.launch()
      expect(w.timer.getState().status).toBe('idle')
      expect(w.sounds).toEqual([])
      expect(pc.setting('activeSession')).toBe(text)

      w.timer.dismiss()
      await settle()
      expect(pc.setting('activeSession')).toBeNull()
    },
  )

  it('members beyond the six are ignored', async () => {
    const pc = createComputer(at(10, 10))
    pc.store('activeSession', JSON.stringify({ ...good, extra: { deep: true }, lastTask: 'old' }))
    const w = await pc.launch()
    expect(w.timer.getState()).toMatchObject({ ...good, lastTask: '' })
  })
})

describe('a state change whose write fails', () => {
  const noUpdates = (message: string) =>
    `CREATE TRIGGER no_writes BEFORE UPDATE ON settings BEGIN SELECT RAISE(ABORT, '${message}'); END`
  // the host's answer while the write cannot be made
  const faults: [string][] = [
    ['database is locked'],
    ['database or disk is full'],
    ['attempt to write a readonly database'],
  ]

  it.each(faults)(
    '"%s": tried again until it lands, the last state winning; the notice shows meanwhile',
    async (message) => {
      const pc = createComputer()
      const w = await startAtTen(pc)
      pc.exec(noUpdates(message))
      pc.clock.passTo(at(10, 5))
      w.timer.pause()
      await settle()
      pc.clock.passTo(at(10, 6))
      w.timer.resume()
      pc.clock.passTo(at(10, 7))
      w.timer.pause()
      await settle()
      expect(JSON.parse(pc.setting('activeSession')!)).toMatchObject({
        status: 'running',
        endsAt: at(10, 25),
      })
      expect(w.writesWaiting).toEqual([true])

      pc.exec('DROP TRIGGER no_writes')
      w.retryFailed()
      await settle()
      expect(JSON.parse(pc.setting('activeSession')!)).toMatchObject({
        status: 'paused',
        pausedRemainingMs: 19 * MIN,
      })
      expect(w.writesWaiting).toEqual([true, false])
    },
  )

  it('a pause stored on a retry is restored paused after a restart past its end, never recorded', async () => {
    const pc = createComputer()
    const w = await startAtTen(pc)
    pc.exec(noUpdates('database is locked'))
    pc.clock.passTo(at(10, 5))
    w.timer.pause()
    await settle()
    pc.exec('DROP TRIGGER no_writes')
    w.retryFailed()
    await settle()

    pc.clock.passTo(at(11, 0))
    const again = await pc.launch()
    expect(again.timer.getState()).toMatchObject({ status: 'paused', pausedRemainingMs: 20 * MIN })
    expect(pc.sessions()).toEqual([])
  })
})

describe('a database that cannot be opened at start', () => {
  // case, what the window does while the file is closed (from 10:10), then at 10:12 once it opens:
  // the timer, the rows, what "activeSession" holds
  const cases: [
    string,
    (w: MainWindow) => void,
    Record<string, unknown>,
    ReturnType<typeof row>[],
    Record<string, unknown> | null,
  ][] = [
    [
      'the stored running session is restored once it opens',
      () => {},
      { status: 'running', task: 'Write report', endsAt: at(10, 25) },
      [],
      { status: 'running', task: 'Write report' },
    ],
    [
      'a session begun meanwhile stays; the stored one is recorded as ended when the file opened',
      (w) => w.timer.start('Read', 45),
      { status: 'running', task: 'Read' },
      [row(12 * MIN, at(10, 0), at(10, 12), 0)],
      { status: 'running', task: 'Read' },
    ],
    [
      'a session begun and completed meanwhile is recorded after the stored one',
      (w) => (w.timer.start('Read', 45), w.timer.complete()),
      { status: 'completed', task: 'Read' },
      [
        row(12 * MIN, at(10, 0), at(10, 12), 0),
        { ...row(0, at(10, 10), at(10, 10), 0, 'Read'), duration_minutes: 45 },
      ],
      null,
    ],
  ]

  it.each(cases)('%s', async (_case, meanwhile, timer, rows, stored) => {
    const pc = createComputer()
    await startAtTen(pc)
    pc.clock.passTo(at(10, 10))
    pc.setClosed(true)
    const w = await pc.launch()
    expect(w.timer.getState().status).toBe('idle')
    meanwhile(w)
    await settle()
    // The notch says nothing is saved until the past is recovered and the present stored.
    expect(w.writesWaiting).toEqual([true])

    pc.clock.passTo(at(10, 12))
    pc.setClosed(false)
    w.retryFailed()
    await settle()
    w.retryFailed()
    await settle()
    expect(w.timer.getState()).toMatchObject(timer)
    expect(pc.sessions()).toEqual(rows)
    expect(w.writesWaiting).toEqual([true, false])
    const text = pc.setting('activeSession')
    expect(text === null ? null : JSON.parse(text)).toEqual(
      stored === null ? null : expect.objectContaining(stored),
    )
  })

  it('a stored session that ran out meanwhile is recorded once when it opens, and shown completed', async () => {
    const pc = createComputer()
    await startAtTen(pc)
    pc.clock.passTo(at(10, 40))
    pc.setClosed(true)
    const w = await pc.launch()
    pc.setClosed(false)
    w.retryFailed()
    await settle()
    w.retryFailed()
    await settle()
    expect(w.timer.getState()).toMatchObject({ status: 'completed', task: 'Write report' })
    expect(pc.sessions()).toEqual([row(25 * MIN, at(10, 0), at(10, 25), 1)])
    expect(w.notified).toContainEqual(['Session complete', 'Great work.'])
  })
})

describe('recording a finished session', () => {
  // case, what happens after the 10:00 start, the row recorded
  const cases: [string, (w: MainWindow, pc: Computer) => void, ReturnType<typeof row>][] = [
    [
      '"Complete session" with 40 s left',
      (w, pc) => {
        pc.clock.passTo(at(10, 24, 20))
        w.timer.complete()
      },
      row(1_460_000, at(10, 0), at(10, 24, 20), 0),
    ],
    [
      '"Complete session" with 0.6 s left',
      (w, pc) => {
        pc.clock.passTo(at(10, 24, 59) + 400)
        w.timer.complete()
      },
      row(1_499_400, at(10, 0), at(10, 24, 59) + 400, 1),
    ],
    [
      'completed late, after its end: focused time is capped at the plan',
      (w, pc) => {
        pc.clock.passTo(at(10, 26))
        w.timer.complete()
      },
      row(25 * MIN, at(10, 0), at(10, 26), 1),
    ],
    [
      'paused with 10 minutes left and completed two hours later',
      (w, pc) => {
        pc.clock.passTo(at(10, 15))
        w.timer.pause()
        pc.clock.passTo(at(12, 15))
        w.timer.complete()
      },
      row(15 * MIN, at(10, 0), at(12, 15), 0),
    ],
    [
      'paused, resumed later and completed: paused time is not focused time',
      (w, pc) => {
        pc.clock.passTo(at(10, 5))
        w.timer.pause()
        pc.clock.passTo(at(11, 0))
        w.timer.resume()
        pc.clock.passTo(at(11, 10))
        w.timer.complete()
      },
      row(15 * MIN, at(10, 0), at(11, 10), 0),
    ],
    // The wall clock set under the session: the focused time is what really passed, and the row never ends
    // before it starts.
    [
      'set an hour forward with 10 minutes left: ends at once, focused for the 15 minutes that passed',
      (w, pc) => {
        pc.clock.passTo(at(10, 15))
        pc.clock.set(at(11, 15))
        w.timer.complete() // the ticker's next sample
      },
      row(15 * MIN, at(10, 0), at(11, 15), 1),
    ],
    [
      'set an hour back with 10 minutes left, completed 5 minutes later: 20 minutes, and it starts before its end',
      (w, pc) => {
        pc.clock.passTo(at(10, 15))
        pc.clock.set(at(9, 15))
        pc.clock.passTo(at(9, 20))
        w.timer.complete()
      },
      row(20 * MIN, at(9, 0), at(9, 20), 0),
    ],
    [
      'set an hour back and run to its end 70 minutes later: no more than the plan',
      (w, pc) => {
        pc.clock.passTo(at(10, 15))
        pc.clock.set(at(9, 15))
        pc.clock.passTo(at(10, 25))
        w.timer.complete()
      },
      row(25 * MIN, at(10, 0), at(10, 25), 1),
    ],
    [
      'set an hour back while paused: the pause and the rest of the run count as they passed',
      (w, pc) => {
        pc.clock.passTo(at(10, 15))
        w.timer.pause()
        pc.clock.set(at(9, 15))
        pc.clock.passTo(at(9, 30))
        w.timer.resume()
        pc.clock.passTo(at(9, 35))
        w.timer.complete()
      },
      row(20 * MIN, at(9, 15), at(9, 35), 0),
    ],
    [
      'set a day back, paused at once and completed: not negative',
      (w, pc) => {
        pc.clock.passTo(at(10, 15))
        pc.clock.set(at(10, 15, 0, 8))
        w.timer.pause()
        w.timer.complete()
      },
      row(15 * MIN, at(10, 0, 0, 8), at(10, 15, 0, 8), 0),
    ],
  ]

  it.each(cases)('%s', async (_case, steps, expected) => {
    const pc = createComputer()
    const w = await startAtTen(pc)
    steps(w, pc)
    await settle()
    expect(pc.sessions()).toEqual([expected])
  })

  it('only a completion from running or paused records', async () => {
    const pc = createComputer()
    const w = await startAtTen(pc)
    pc.clock.passTo(at(10, 25))
    w.timer.complete()
    w.timer.startBreak(5)
    w.timer.complete()
    w.timer.finishBreak()
    w.timer.dismiss()
    w.timer.complete()
    await settle()
    expect(pc.sessions()).toHaveLength(1)
  })
})

describe('the wall clock set under a session', () => {
  it('a session resumed after the clock went back and run out while the program was closed starts before its end', async () => {
    const pc = createComputer()
    const w = await startAtTen(pc)
    pc.clock.passTo(at(10, 15))
    w.timer.pause()
    pc.clock.set(at(9, 15))
    w.timer.resume() // now ends at 9:25, before it started
    await settle()
    pc.clock.passTo(at(9, 40))
    await pc.launch()
    await settle()
    expect(pc.sessions()).toEqual([row(25 * MIN, at(9, 0), at(9, 25), 1)])
  })
})

describe('the stored settings follow the timer', () => {
  it('"activeSession" is the session in member order while active and gone otherwise', async () => {
    const pc = createComputer()
    const w = await startAtTen(pc)
    const steps: [string, () => void, string | null][] = [
      [
        'start',
        () => {},
        `{"status":"running","task":"Write report","durationMinutes":25,"endsAt":${at(10, 25)},"pausedRemainingMs":0,"startedAt":${at(10, 0)}}`,
      ],
      [
        'pause at 10:05',
        () => {
          pc.clock.passTo(at(10, 5))
          w.timer.pause()
        },
        `{"status":"paused","task":"Write report","durationMinutes":25,"endsAt":${at(10, 25)},"pausedRemainingMs":${20 * MIN},"startedAt":${at(10, 0)}}`,
      ],
      [
        'resume at 10:10',
        () => {
          pc.clock.passTo(at(10, 10))
          w.timer.resume()
        },
        `{"status":"running","task":"Write report","durationMinutes":25,"endsAt":${at(10, 30)},"pausedRemainingMs":${20 * MIN},"startedAt":${at(10, 0)}}`,
      ],
      ['complete', () => w.timer.complete(), null],
      [
        'a 5-minute break',
        () => w.timer.startBreak(5),
        `{"status":"break","task":"Write report","durationMinutes":25,"endsAt":${at(10, 15)},"pausedRemainingMs":${20 * MIN},"startedAt":${at(10, 0)}}`,
      ],
      ['the break ends', () => w.timer.finishBreak(), null],
    ]
    for (const [step, act, expected] of steps) {
      act()
      await settle()
      expect(pc.setting('activeSession'), step).toBe(expected)
    }
  })

  // case, what happens after the 10:00 start of 25 minutes, "lastDurationMinutes" afterwards
  const cases: [string, (w: MainWindow) => void, string][] = [
    [
      'a start from idle writes its duration',
      (w) => {
        w.timer.dismiss()
        w.timer.start('Read', 45)
      },
      '45',
    ],
    [
      'a start from the completion view does not',
      (w) => {
        w.timer.complete()
        w.timer.start('Read', 45)
      },
      '25',
    ],
    [
      'a start during a break does not',
      (w) => {
        w.timer.complete()
        w.timer.startBreak(5)
        w.timer.start('Read', 45)
      },
      '25',
    ],
  ]

  it.each(cases)('"lastDurationMinutes": %s', async (_case, steps, expected) => {
    const pc = createComputer()
    const w = await startAtTen(pc)
    steps(w)
    await settle()
    expect(pc.setting('lastDurationMinutes')).toBe(expected)
  })
})

describe('effects of the status', () => {
  it('each change of status plays, posts and reports its own row; other changes do nothing', async () => {
    const pc = createComputer()
    const w = await startAtTen(pc)
    // operation, sounds, notifications, status item
    const steps: [string, () => void, SoundCall[], [string, string][], string[]][] = [
      ['pause', () => w.timer.pause(), [['stop'], ['chime', 'pause']], [], ['paused']],
      ['pause again', () => w.timer.pause(), [], [], []],
      ['resume: the loop again, no chime', () => w.timer.resume(), [['ambient', 'rain']], [], ['running']],
      [
        'complete',
        () => w.timer.complete(),
        [['stop'], ['chime', 'complete']],
        [['Session complete', 'Great work.']],
        ['completed'],
      ],
      [
        'a break plays wind whatever was chosen',
        () => w.timer.startBreak(5),
        [['ambient', 'wind']],
        [],
        ['break'],
      ],
      [
        'the break ends',
        () => w.timer.finishBreak(),
        [['stop']],
        [['Break complete', 'Ready for another session?']],
        ['idle'],
      ],
      ['dismiss while idle', () => w.timer.dismiss(), [], [], []],
      [
        'start from idle',
        () => w.timer.start('Read', 5),
        [
          ['chime', 'start'],
          ['ambient', 'rain'],
        ],
        [],
        ['running'],
      ],
      [
        'complete, then dismiss',
        () => {
          w.timer.complete()
          w.timer.dismiss()
        },
        [['stop'], ['chime', 'complete'], ['stop']],
        [['Session complete', 'Great work.']],
        ['completed', 'idle'],
      ],
    ]
    for (const [step, act, sounds, notified, tray] of steps) {
      w.clearRecords()
      act()
      expect([w.sounds, w.notified, w.tray], step).toEqual([sounds, notified, tray])
    }
  })

  it('a start plays the ambient chosen at that moment', async () => {
    const pc = createComputer()
    const w = await startAtTen(pc)
    w.timer.pause()
    pc.store('ambientSound', 'ocean')
    w.emit('state:changed', 'ambientSound')
    await settle()
    w.clearRecords()
    w.timer.resume()
    expect(w.sounds).toEqual([['ambient', 'ocean']])
  })

  // status before, "tray:command" payload, status after, times the card was brought into view
  const commands: [string, string, string, number][] = [
    ['idle', 'start', 'idle', 1],
    ['running', 'pause', 'paused', 0],
    ['paused', 'resume', 'running', 0],
    ['paused', 'complete', 'completed', 0],
    ['running', 'resume', 'running', 0],
    ['idle', 'complete', 'idle', 0],
    ['running', 'stop', 'running', 0],
    ['running', '', 'running', 0],
    ['running', 'toggle', 'paused', 0],
    ['paused', 'toggle', 'running', 0],
    ['idle', 'toggle', 'idle', 1],
    ['completed', 'toggle', 'completed', 1],
  ]

  it.each(commands)(
    'status item command while %s: "%s" leaves it %s',
    async (from, command, to, expanded) => {
      const pc = createComputer()
      const w = await pc.launch()
      if (from !== 'idle') w.timer.start('x', 25)
      if (from === 'paused') w.timer.pause()
      if (from === 'completed') w.timer.complete()
      w.emit('tray:command', command)
      expect(w.timer.getState().status).toBe(to)
      expect(w.expanded()).toBe(expanded)
    },
  )

  it('toggles delivered back to back each see the status the one before left', async () => {
    const pc = createComputer()
    const w = await pc.launch()
    w.timer.start('x', 25)
    for (let i = 0; i < 5; i++) w.emit('tray:command', 'toggle')
    expect(w.timer.getState().status).toBe('paused')
    w.emit('tray:command', 'toggle')
    expect(w.timer.getState().status).toBe('running')
  })
})

describe('sleep and wake', () => {
  // status when the computer sleeps, status after it wakes, times the card was brought into view
  const cases: [string, string, number][] = [
    ['running', 'paused', 1],
    ['paused', 'paused', 0],
    ['idle', 'idle', 0],
    ['completed', 'completed', 0],
    ['break', 'break', 0],
  ]

  it.each(cases)(
    'sleeping while %s leaves it %s and the wake expands %d times',
    async (status, after, expanded) => {
      const pc = createComputer()
      const w = await pc.launch()
      if (status !== 'idle') w.timer.start('x', 25)
      if (status === 'paused') w.timer.pause()
      if (status === 'completed' || status === 'break') w.timer.complete()
      if (status === 'break') w.timer.startBreak(5)
      w.emit('power:suspend')
      w.emit('power:resume')
      w.emit('power:resume')
      expect(w.timer.getState().status).toBe(after)
      expect(w.expanded()).toBe(expanded)
    },
  )

  it('tells the host it may sleep only once the pause is in the file, and at once when nothing changed', async () => {
    const pc = createComputer()
    const w = await pc.launch()
    w.emit('power:suspend')
    await settle()
    expect(w.sleepReadies).toEqual([null])

    w.timer.start('x', 25)
    await settle()
    w.emit('power:suspend')
    expect(w.sleepReadies).toHaveLength(1)
    await settle()
    expect(w.sleepReadies).toHaveLength(2)
    expect(JSON.parse(w.sleepReadies[1]!)).toMatchObject({ status: 'paused', task: 'x' })
  })

  it('a pause whose write fails holds the sleep until a retry stores it (the host lets go after 3 s)', async () => {
    const pc = createComputer()
    const w = await pc.launch()
    w.timer.start('x', 25)
    await settle()
    pc.exec("CREATE TRIGGER no_writes BEFORE UPDATE ON settings BEGIN SELECT RAISE(ABORT, 'disk full'); END")
    w.emit('power:suspend')
    await settle()
    expect([w.timer.getState().status, w.sleepReadies]).toEqual(['paused', []])
    pc.exec('DROP TRIGGER no_writes')
    w.retryFailed()
    await settle()
    expect(JSON.parse(w.sleepReadies[0]!)).toMatchObject({ status: 'paused' })
  })

  it('a recording under way is committed before the host hears the pause is stored', async () => {
    const pc = createComputer()
    const w = await pc.launch()
    w.timer.start('first', 25)
    await settle()
    pc.exec("CREATE TRIGGER no_rows BEFORE INSERT ON sessions BEGIN SELECT RAISE(ABORT, 'disk full'); END")
    w.timer.complete()
    w.timer.start('second', 25)
    w.emit('power:suspend')
    await settle()
    expect(w.sleepReadies).toEqual([])
    pc.exec('DROP TRIGGER no_rows')
    w.retryFailed()
    await settle()
    await settle()
    expect(pc.sessions().map((s) => s.task)).toEqual(['first'])
    expect(JSON.parse(w.sleepReadies[0]!)).toMatchObject({ status: 'paused', task: 'second' })
  })

  it('the session stays paused after the wake, and a later wake without a sleep-pause expands nothing', async () => {
    const pc = createComputer()
    const w = await pc.launch()
    w.timer.start('x', 25)
    w.emit('power:suspend')
    w.emit('power:suspend')
    w.emit('power:resume')
    w.timer.resume()
    w.emit('power:resume')
    expect(w.timer.getState().status).toBe('running')
    expect(w.expanded()).toBe(1)
  })
})
