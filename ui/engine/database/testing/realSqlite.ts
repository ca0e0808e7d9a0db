// The SQL service contract of the host over a real SQLite (better-sqlite3), so that database
// tests run real statements: only "sqlite:ombrel.db" loads, $n placeholders bind by number (a
// number may repeat), booleans are stored as 1/0, lists and objects as JSON text, and result
// columns come back as numbers, strings and null. Failures reach the caller as the page's transport
// gives them: a `HostError` with the host's text.

import BetterSqlite3 from 'better-sqlite3'
import { HostError } from '../../transport'
import { commands } from '../../wireNames'
import { connectionText } from '../schema'
import type { ExecuteResult, SqlService } from '../../host/sqlService'

export interface RealSqlite extends SqlService {
  /** The connection underneath, for a test to look at the tables directly. */
  readonly raw: BetterSqlite3.Database
  readonly loads: number
}

const bindable = (value: unknown): unknown => {
  if (typeof value === 'boolean') return value ? 1 : 0
  if (value !== null && typeof value === 'object') return JSON.stringify(value)
  return value
}

// better-sqlite3 names "$2" as "2": an object keyed by number binds every occurrence.
const byNumber = (values: readonly unknown[]) =>
  Object.fromEntries(values.map((value, index) => [String(index + 1), bindable(value)]))

/** The statements of a batch: split at semicolons outside quotes (enough for the batches the interface sends). */
const splitStatements = (query: string): string[] =>
  (query.match(/(?:'[^']*'|"[^"]*"|[^;'"])+/g) ?? []).filter((part) => part.trim() !== '')

const message = (error: unknown) => (error instanceof Error ? error.message : String(error))

/** `file` defaults to a private in-memory database. */
export function createRealSqlite(file = ':memory:'): RealSqlite {
  const raw = new BetterSqlite3(file)
  let loaded = false
  let loads = 0
  const totalChanges = () => (raw.prepare('SELECT total_changes() AS n').get() as { n: number }).n

  const run = async <T>(command: string, db: string, action: () => T): Promise<T> => {
    if (!loaded || db !== connectionText) throw new HostError(`database not loaded: ${db}`, command)
    try {
      return action()
    } catch (error) {
      // The host rejects with SQLite's message as text.
      throw new HostError(message(error), command)
    }
  }

  const statement = (query: string, values: readonly unknown[]) => {
    const prepared = raw.prepare(query)
    const args = values.length > 0 ? [byNumber(values)] : []
    return { prepared, args }
  }

  const runOne = (query: string, values: readonly unknown[]) => {
    const { prepared, args } = statement(query, values)
    if (prepared.reader) prepared.all(...args)
    else prepared.run(...args)
  }

  // One call may carry several statements, run in order, each binding the same numbered values.
  const runBatch = (query: string, values: readonly unknown[]) => {
    try {
      runOne(query, values)
    } catch (error) {
      if (!(error instanceof RangeError)) throw error
      if (values.length === 0) raw.exec(query)
      else for (const part of splitStatements(query)) runOne(part, values)
    }
  }

  return {
    raw,
    get loads() {
      return loads
    },
    async load(db) {
      loads += 1
      if (db !== connectionText) {
        throw new HostError(
          `refused database "${db}": only "${connectionText}" can be opened`,
          commands.sqlLoad,
        )
      }
      loaded = true
      return db
    },
    execute: (db, query, values) =>
      run(commands.sqlExecute, db, (): ExecuteResult => {
        const before = totalChanges()
        try {
          runBatch(query, values)
        } catch (error) {
          // A failed batch leaves no transaction open on the shared connection.
          if (raw.inTransaction) raw.exec('ROLLBACK')
          throw error
        }
        const lastInsertId = Number(
          (raw.prepare('SELECT last_insert_rowid() AS id').get() as { id: number }).id,
        )
        return { rowsAffected: totalChanges() - before, lastInsertId }
      }),
    select: <T>(db: string, query: string, values: readonly unknown[]) =>
      run(commands.sqlSelect, db, () => {
        const { prepared, args } = statement(query, values)
        if (!prepared.reader) {
          prepared.run(...args)
          return [] as T[]
        }
        return prepared.all(...args) as T[]
      }),
  }
}
