// The database operations of the bridge: tasks, sessions, settings and the export document.

import { untilOpen, type Database } from './openDatabase'
import { latestEnd, showableSession } from './soundSessionRows'

export interface Task {
  id: number
  title: string
  completed: boolean
  estimatedMinutes: number | null
  note: string | null
  createdAt: number
}

export interface SessionRecord {
  task: string
  durationMinutes: number
  focusedMs: number
  startedAt: number
  endedAt: number
  completed: boolean
}

/** A `sessions` row as stored: column names and a 0/1 flag. */
export interface RecentSession {
  task: string
  duration_minutes: number
  focused_ms: number
  started_at: number
  ended_at: number
  completed: number
}

export interface TaskRow {
  id: number
  title: string
  completed: number
  estimated_minutes: number | null
  note: string | null
  created_at: number
}

export interface SessionRow extends RecentSession {
  id: number
}

export interface SettingRow {
  key: string
  value: string
}

export interface ExportDocument {
  exportedAt: string
  tasks: TaskRow[]
  sessions: SessionRow[]
  settings: SettingRow[]
}

export interface DbDeps {
  open: () => Promise<Database>
  now: () => number
  /** Announces a settings write to every window ("state:changed" with the key). */
  broadcast: (key: string) => Promise<void>
}

const toTask = (row: TaskRow): Task => ({
  id: row.id,
  title: row.title,
  completed: row.completed !== 0,
  estimatedMinutes: row.estimated_minutes,
  note: row.note,
  createdAt: row.created_at,
})

// Explicit columns keep the members of exported rows in table order.
const taskColumns = 'id, title, completed, estimated_minutes, note, created_at'
const sessionColumns = 'task, duration_minutes, focused_ms, started_at, ended_at, completed'
const sessionValues = (s: SessionRecord) => [
  s.task,
  s.durationMinutes,
  s.focusedMs,
  s.startedAt,
  s.endedAt,
  s.completed ? 1 : 0,
]

export function createDb({ open, now, broadcast }: DbDeps) {
  // A write waits for a database that cannot be opened yet; a read fails with the attempt under way.
  const opened = untilOpen(open)
  const execute = async (query: string, values: readonly unknown[]) => (await opened()).execute(query, values)
  const select = async <T>(query: string, values: readonly unknown[] = []) =>
    (await open()).select<T>(query, values)

  return {
    /** Open tasks first, then ticked-off ones; each group newest first. */
    listTasks: async (): Promise<Task[]> =>
      (
        await select<TaskRow>(
          `SELECT ${taskColumns} FROM tasks ORDER BY completed ASC, created_at DESC, id DESC`,
        )
      ).map(toTask),

    async createTask(title: string, estimatedMinutes?: number | null, note?: string | null): Promise<Task> {
      const createdAt = now()
      const result = await execute(
        'INSERT INTO tasks (title, estimated_minutes, note, created_at) VALUES ($1, $2, $3, $4)',
        [title, estimatedMinutes ?? null, note ?? null, createdAt],
      )
      return {
        id: result.lastInsertId ?? 0,
        title,
        completed: false,
        estimatedMinutes: estimatedMinutes ?? null,
        note: note ?? null,
        createdAt,
      }
    },

    async toggleTask(id: number, completed: boolean): Promise<void> {
      await execute('UPDATE tasks SET completed = $1 WHERE id = $2', [completed ? 1 : 0, id])
    },

    async deleteTask(id: number): Promise<void> {
      await execute('DELETE FROM tasks WHERE id = $1', [id])
    },

    async recordSession(s: SessionRecord): Promise<void> {
      await execute(
        `INSERT INTO sessions (${sessionColumns}) VALUES ($1, $2, $3, $4, $5, $6)`,
        sessionValues(s),
      )
    },

    /**
     * Records the session and deletes the settings key in one transaction: the row and the deletion
     * stand together or not at all. Every window hears about the key once the commit is done.
     */
    async recordSessionClearing(s: SessionRecord, key: string): Promise<void> {
      // IMMEDIATE takes the write lock first, so a busy file fails before anything is written.
      await execute(
        `BEGIN IMMEDIATE;
INSERT INTO sessions (${sessionColumns}) VALUES ($1, $2, $3, $4, $5, $6);
DELETE FROM settings WHERE key = $7;
COMMIT;`,
        [...sessionValues(s), key],
      )
      await broadcast(key).catch(() => {})
    },

    async getSetting(key: string): Promise<string | null> {
      const rows = await select<{ value: unknown }>('SELECT value FROM settings WHERE key = $1', [key])
      const value = rows[0]?.value
      return typeof value === 'string' ? value : value == null ? null : String(value)
    },

    /** null deletes the key. Every window hears about the write once it has finished, even when nothing changed. */
    async setSetting(key: string, value: string | null): Promise<void> {
      if (value === null) {
        await execute('DELETE FROM settings WHERE key = $1', [key])
      } else {
        await execute(
          'INSERT INTO settings (key, value) VALUES ($1, $2) ON CONFLICT(key) DO UPDATE SET value = $2',
          [key, value],
        )
      }
      // The write stands; a lost announcement is not the caller's failure.
      await broadcast(key).catch(() => {})
    },

    async exportAll(): Promise<ExportDocument> {
      const exportedAt = new Date(now()).toISOString()
      const [tasks, sessions, settings] = await Promise.all([
        select<TaskRow>(`SELECT ${taskColumns} FROM tasks ORDER BY created_at, id`),
        select<SessionRow>(`SELECT id, ${sessionColumns} FROM sessions ORDER BY started_at, id`),
        select<SettingRow>('SELECT key, value FROM settings'),
      ])
      return { exportedAt, tasks, sessions, settings }
    },
  }
}

export type Db = ReturnType<typeof createDb>

/** At most `limit` sessions, the most recently ended first, none ending far after `now`. */
export async function getRecentSessions(
  open: () => Promise<Database>,
  limit: number,
  now: number,
): Promise<RecentSession[]> {
  return (await open()).select<RecentSession>(
    `SELECT ${sessionColumns} FROM sessions WHERE ${showableSession} AND ended_at <= $2
     ORDER BY ended_at DESC, id DESC LIMIT $1`,
    [limit, latestEnd(now)],
  )
}
