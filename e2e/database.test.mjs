// The interface's database on the real binary: the page's own operations reach the real file,
// the host's SQL service keeps its contract over the wire, a settings write in one view reaches
// another, and a write the page saw succeed survives the process being killed.
import assert from 'node:assert/strict'
import { describe, it } from 'node:test'
import { databaseFile, inPage, readRows } from './harness/database.mjs'
import { useApp } from './harness/fixture.mjs'
import { hostCall, hostValue } from './harness/page.mjs'
import { waitFor } from './harness/procs.mjs'

const app = useApp()
const file = () => databaseFile(app.stage.dirs)

describe('the database file', () => {
  it('a task created through the page is a row in the file on disk', async () => {
    const task = await inPage(app.webdriver, "return bridge.db.createTask('Write report', 45)")
    assert.equal(task.title, 'Write report')
    assert.equal(task.estimatedMinutes, 45)
    const rows = await readRows(
      file(),
      'SELECT id, title, completed, estimated_minutes, note, created_at FROM tasks',
    )
    assert.deepEqual(rows, [
      {
        id: task.id,
        title: 'Write report',
        completed: 0,
        estimated_minutes: 45,
        note: null,
        created_at: task.createdAt,
      },
    ])
    const listed = await inPage(app.webdriver, 'return bridge.db.listTasks()')
    assert.deepEqual(listed, [task])
  })

  it('the host service keeps the binding and type contract over the wire', async () => {
    const db = await hostValue(app.webdriver, 'shell:sql.load', { db: 'sqlite:ombrel.db' })
    assert.equal(db, 'sqlite:ombrel.db')
    const row = await hostValue(app.webdriver, 'shell:sql.select', {
      db,
      query: 'SELECT $3 AS big, $1 AS absent, $2 AS real, $4 AS text, $3 AS again, typeof($5) AS flag',
      values: [null, 0.37, 1712345678901, 'snowman \u2603 "quoted"', true],
    })
    assert.deepEqual(row, [
      {
        big: 1712345678901,
        absent: null,
        real: 0.37,
        text: 'snowman \u2603 "quoted"',
        again: 1712345678901,
        flag: 'integer',
      },
    ])
    assert.deepEqual(Object.keys(row[0]), ['big', 'absent', 'real', 'text', 'again', 'flag'])

    const refused = [
      ['shell:sql.load', { db: 'sqlite:../elsewhere.db' }, 'only "sqlite:ombrel.db" can be opened'],
      [
        'shell:sql.execute',
        { db, query: 'INSERT INTO nowhere VALUES (1)', values: [] },
        'no such table: nowhere',
      ],
      ['shell:sql.select', { db, query: 'SELECT 1', values: 'x' }, 'values'],
    ]
    for (const [cmd, args, text] of refused) {
      const reply = await hostCall(app.webdriver, cmd, args)
      assert.equal(reply.ok, false, `${cmd} ${JSON.stringify(args)} should be rejected`)
      assert.ok(reply.error.includes(text), `"${reply.error}" should contain "${text}"`)
    }
    // Still serving after the failures.
    assert.deepEqual(
      await hostValue(app.webdriver, 'shell:sql.select', {
        db,
        query: 'SELECT count(*) AS n FROM tasks',
        values: [],
      }),
      [{ n: 1 }],
    )
  })

  it('writes issued without waiting land in the order they were issued', async () => {
    const last = await inPage(
      app.webdriver,
      `const writes = [];
       for (let n = 1; n <= 40; n++) writes.push(bridge.db.setSetting('lastDurationMinutes', String(n)));
       await Promise.all(writes);
       return bridge.db.getSetting('lastDurationMinutes');`,
    )
    assert.equal(last, '40')
    assert.deepEqual(await readRows(file(), "SELECT value FROM settings WHERE key = 'lastDurationMinutes'"), [
      { value: '40' },
    ])
  })
})

describe('two views of the page', () => {
  it('a setState in one view reaches the "state:changed" listeners of both', async () => {
    const { webdriver } = app
    const main = await webdriver.getWindowHandle()
    const listen = `window.__e2eKeys = []; bridge.onStateChanged((key) => window.__e2eKeys.push(key));
                    await new Promise((resolve) => setTimeout(resolve, 0));`
    await inPage(webdriver, listen)

    await hostValue(webdriver, 'shell:automation.open_probe')
    const probe = await waitFor(async () => (await webdriver.getAllWindowHandles()).find((h) => h !== main), {
      timeoutMs: 15000,
      what: 'the probe window to reach the driver',
    })
    await webdriver.switchTo().window(probe)
    try {
      await waitFor(() => webdriver.executeScript('return Boolean(window.__ombrelBridge)'), {
        timeoutMs: 15000,
        what: 'the probe page to load its bridge',
      })
      assert.match(await webdriver.executeScript('return location.href'), /index\.html\?window=settings$/)
      await inPage(webdriver, listen)
      await inPage(webdriver, "await bridge.db.setSetting('hardBlock', '1')")
      await waitFor(
        async () => (await webdriver.executeScript('return window.__e2eKeys')).includes('hardBlock'),
        {
          what: 'the sending view to hear its own write',
        },
      )
    } finally {
      await webdriver.switchTo().window(main)
    }
    const keys = await waitFor(
      async () => {
        const seen = await webdriver.executeScript('return window.__e2eKeys')
        return seen.length > 0 && seen
      },
      { what: 'the main view to hear the write' },
    )
    assert.deepEqual(keys, ['hardBlock'])
    // Both views use the one file: the main view reads what the probe wrote.
    assert.equal(await inPage(webdriver, "return bridge.db.getSetting('hardBlock')"), '1')
  })
})

describe('durability', () => {
  it('a write the page saw succeed is in the file after the process is killed', async () => {
    const session = await inPage(
      app.webdriver,
      `const at = Date.now();
       const record = { task: 'Deep work', durationMinutes: 25, focusedMs: 1500000, startedAt: at - 1500000, endedAt: at, completed: true };
       await bridge.db.recordSession(record);
       return record;`,
    )
    process.kill(app.appPid, 'SIGKILL')
    await waitFor(
      () => {
        try {
          process.kill(app.appPid, 0)
          return false
        } catch {
          return true
        }
      },
      { what: 'the app to be gone' },
    )
    const rows = await readRows(
      file(),
      'SELECT task, duration_minutes, focused_ms, started_at, ended_at, completed FROM sessions',
    )
    assert.deepEqual(rows, [
      {
        task: 'Deep work',
        duration_minutes: 25,
        focused_ms: 1500000,
        started_at: session.startedAt,
        ended_at: session.endedAt,
        completed: 1,
      },
    ])
  })
})
