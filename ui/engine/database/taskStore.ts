// The day's task list as the views see it. Changes show at once; the table follows, and after a
// failed write the list is read again, so it shows what the table holds. The operations never
// reject: the views fire them and forget.

import { createStore } from 'zustand/vanilla'
import type { Db, Task } from './db'

export interface TaskRecord {
  tasks: Task[]
  loaded: boolean
}

export type TaskListener = (next: TaskRecord, previous: TaskRecord) => void

type TaskDb = Pick<Db, 'listTasks' | 'createTask' | 'toggleTask' | 'deleteTask'>

export function createTaskStore(db: TaskDb) {
  const store = createStore<TaskRecord>()(() => ({ tasks: [], loaded: false }))
  const tasks = () => store.getState().tasks

  const load = async (): Promise<void> => {
    const list = await db.listTasks()
    store.setState({ tasks: list, loaded: true })
  }
  // Should the read fail as well, the list stays until the next load.
  const orReload = (write: Promise<unknown>): Promise<void> =>
    write.then(
      () => {},
      () => load().catch(() => {}),
    )

  return {
    getState: store.getState,
    subscribe: (listener: TaskListener): (() => void) => store.subscribe(listener),

    load,

    /** Blank titles are ignored; a new task goes to the front once the table has it. */
    async add(title: string, estimatedMinutes?: number | null): Promise<void> {
      const trimmed = title.trim()
      if (trimmed === '') return
      await orReload(
        db
          .createTask(trimmed, estimatedMinutes ?? null)
          .then((task) => store.setState({ tasks: [task, ...tasks()] })),
      )
    },

    async toggle(id: number): Promise<void> {
      const target = tasks().find((t) => t.id === id)
      if (!target) return
      const completed = !target.completed
      store.setState({ tasks: tasks().map((t) => (t.id === id ? { ...t, completed } : t)) })
      await orReload(db.toggleTask(id, completed))
    },

    async remove(id: number): Promise<void> {
      store.setState({ tasks: tasks().filter((t) => t.id !== id) })
      await orReload(db.deleteTask(id))
    },
  }
}

export type TaskStore = ReturnType<typeof createTaskStore>
