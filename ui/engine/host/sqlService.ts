// The host's SQL service as the interface sees it: load, execute and select, with values bound
// by number to the placeholders $1, $2, …

import { commands } from '../wireNames'

export interface ExecuteResult {
  rowsAffected: number
  lastInsertId: number | null
}

export type Row = Record<string, unknown>

export interface SqlService {
  /** Opens (creating if needed) the database named by the connection text; resolves with its handle text. */
  load(db: string): Promise<string>
  execute(db: string, query: string, values: readonly unknown[]): Promise<ExecuteResult>
  select<T = Row>(db: string, query: string, values: readonly unknown[]): Promise<T[]>
}

type Call = (cmd: string, args: Record<string, unknown>) => Promise<unknown>

export function createHostSql(call: Call): SqlService {
  return {
    load: (db) => call(commands.sqlLoad, { db }) as Promise<string>,
    execute: (db, query, values) =>
      call(commands.sqlExecute, { db, query, values }) as Promise<ExecuteResult>,
    select: <T>(db: string, query: string, values: readonly unknown[]) =>
      call(commands.sqlSelect, { db, query, values }) as Promise<T[]>,
  }
}
