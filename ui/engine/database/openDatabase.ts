// Each window opens the database once, on first use, and keeps the handle for its whole life.

import { connectionText, createTables } from './schema'
import type { ExecuteResult, Row, SqlService } from './sqlService'

export interface Database {
  execute(query: string, values?: readonly unknown[]): Promise<ExecuteResult>
  select<T = Row>(query: string, values?: readonly unknown[]): Promise<T[]>
}

/**
 * Returns `openDatabase`: the first call loads the file and creates the tables in one batch;
 * every later call, also one made while that is under way, gets the same promise. A failure is
 * final: the window's operations all fail with it and opening is not tried again.
 */
export function createOpener(sql: SqlService): () => Promise<Database> {
  let opening: Promise<Database> | undefined
  const open = async (): Promise<Database> => {
    const db = await sql.load(connectionText)
    await sql.execute(db, createTables, [])
    return {
      execute: (query, values = []) => sql.execute(db, query, values),
      select: <T>(query: string, values: readonly unknown[] = []) => sql.select<T>(db, query, values),
    }
  }
  return () => (opening ??= open())
}
