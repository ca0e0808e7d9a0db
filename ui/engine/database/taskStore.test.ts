import { afterEach, beforeEach, describe, expect, it } from 'vitest'
import { createDb, type Db } from './db'
import { createOpener } from './openDatabase'
import { createTaskStore, type TaskStore } from './taskStore'
import { createRealSqlite, type RealSqlite } from './testing/realSqlite'

let sql: RealSqlite
let db: Db
let store: TaskStore
let clock = 1_000

beforeEach(async () => {
  sql = createRealSqlite()
  db = createDb({ open: createOpener(sql), now: () => clock++, broadcast: async () => {} })
  store = createTaskStore(db)
})
afterEach(() => sql.raw.close())

const titles = () => store.getState().tasks.map((t) => `${t.title}${t.completed ? ' ✓' : ''}`)
const tableTitles = async () => (await db.listTasks()).map((t) => `${t.title}${t.completed ? ' ✓' : ''}`)

describe('taskStore', () => {
  it('load fills the list in table order and only then marks it loaded', async () => {
    await db.createTask('a')
    await db.createTask('b')
    const seen: boolean[] = []
    store.subscribe((next) => seen.push(next.loaded))
    expect(store.getState().loaded).toBe(false)
    await store.load()
    expect(titles()).toEqual(['b', 'a'])
    expect(seen).toEqual([true])
  })

  it.each([
    ['  Write report  ', ['Write report']],
    ['', []],
    ['   \t ', []],
  ])('add %j trims the title and ignores a blank one', async (title, expected) => {
    await store.add(title, 25)
    expect(titles()).toEqual(expected)
    expect(await tableTitles()).toEqual(expected)
  })

  it('add puts the new task in front; toggle flips in place keeping the order; remove takes it out', async () => {
    await store.add('first', 25)
    await store.add('second', null)
    await store.add('third')
    expect(titles()).toEqual(['third', 'second', 'first'])
    expect(store.getState().tasks[1]?.estimatedMinutes).toBeNull()

    const second = store.getState().tasks[1]!.id
    await store.toggle(second)
    expect(titles()).toEqual(['third', 'second ✓', 'first'])
    // The table orders ticked-off tasks last; the list in memory waits for the next load.
    expect(await tableTitles()).toEqual(['third', 'first', 'second ✓'])

    await store.toggle(second)
    await store.toggle(9999)
    await store.remove(store.getState().tasks[0]!.id)
    expect(titles()).toEqual(['second', 'first'])
    expect(await tableTitles()).toEqual(['second', 'first'])
  })

  // operation on the list "b", "a", the statement that fails, the operation, what shows while it is under way
  const failing: [string, string, (ids: { a: number; b: number }) => Promise<void>, string[]][] = [
    ['ticking "a" off', 'UPDATE', ({ a }) => store.toggle(a), ['b', 'a ✓']],
    ['removing "b"', 'DELETE', ({ b }) => store.remove(b), ['a']],
    ['adding "c"', 'INSERT', () => store.add('c'), ['b', 'a']],
  ]

  it.each(failing)('%s: when its %s fails the list is what the table holds', async (_, verb, act, during) => {
    await store.add('a')
    await store.add('b')
    const [b, a] = store.getState().tasks.map((t) => t.id)
    sql.raw.exec(
      `CREATE TRIGGER broken BEFORE ${verb} ON tasks BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END`,
    )

    const write = act({ a: a!, b: b! })
    expect(titles()).toEqual(during)
    await expect(write).resolves.toBeUndefined()
    expect(titles()).toEqual(['b', 'a'])
  })

  it('when the table cannot be read either, a failed write still does not reject', async () => {
    await store.add('a')
    sql.raw.exec('DROP TABLE tasks')
    await expect(store.toggle(store.getState().tasks[0]!.id)).resolves.toBeUndefined()
    expect(titles()).toEqual(['a ✓'])
  })
})
