// Each window opens the database once, on first use, and keeps the handle for its whole life.

import { retryDelayMs, waitMs } from './retryDelay'
import { connectionText, createTables } from './schema'
import type { ExecuteResult, Row, SqlService } from '../host/sqlService'

export interface Database {
  execute(query: string, values?: readonly unknown[]): Promise<ExecuteResult>
  select<T = Row>(query: string, values?: readonly unknown[]): Promise<T[]>
}

export interface OpenerOptions {
  /** Told after every attempt whether the database opened. */
  onOpened?: (opened: boolean) => void
  wait?: (ms: number) => Promise<void>
}

/**
 * Returns `openDatabase`: an attempt loads the file and creates the tables in one batch; every
 * call, also one made while an attempt is under way, gets that attempt. A failed attempt (a file
 * locked by another process past the host's busy timeout) fails its callers and is followed by
 * another after a growing delay, until one succeeds; calls made in between get the next attempt.
 */
export function createOpener(
  sql: SqlService,
  { onOpened, wait = waitMs }: OpenerOptions = {},
): () => Promise<Database> {
  const openOnce = async (): Promise<Database> => {
    const db = await sql.load(connectionText)
    await sql.execute(db, createTables, [])
    return {
      execute: (query, values = []) => sql.execute(db, query, values),
      select: <T>(query: string, values: readonly unknown[] = []) => sql.select<T>(db, query, values),
    }
  }

  let current: Promise<Database> | undefined
  const attempt = (failures: number): Promise<Database> => {
    const tried = openOnce()
    tried.then(
      () => onOpened?.(true),
      () => {
        onOpened?.(false)
        current = wait(retryDelayMs(failures + 1)).then(() => attempt(failures + 1))
        // Nobody may be waiting for the next attempt; its failure is handled by the one after.
        current.catch(() => {})
      },
    )
    return tried
  }
  return () => (current ??= attempt(0))
}

/** Waits through failed attempts until the database is open: what writes use, so none is dropped. */
export function untilOpen(open: () => Promise<Database>): () => Promise<Database> {
  return async () => {
    for (;;) {
      try {
        return await open()
      } catch {
        // The opener is already waiting to try again; the next call gets that attempt.
      }
    }
  }
}
