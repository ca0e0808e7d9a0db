// The day's task list as the views see it. Changes show at once; the table follows, and a failed
// write is not rolled back (the next `load` brings the list back in line).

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

  return {
    getState: store.getState,
    subscribe: (listener: TaskListener): (() => void) => store.subscribe(listener),

    async load(): Promise<void> {
      const list = await db.listTasks()
      store.setState({ tasks: list, loaded: true })
    },

    /** Blank titles are ignored; a new task goes to the front once the table has it. */
    async add(title: string, estimatedMinutes?: number | null): Promise<void> {
      const trimmed = title.trim()
      if (trimmed === '') return
      const task = await db.createTask(trimmed, estimatedMinutes ?? null)
      store.setState({ tasks: [task, ...tasks()] })
    },

    async toggle(id: number): Promise<void> {
      const target = tasks().find((t) => t.id === id)
      if (!target) return
      const completed = !target.completed
      store.setState({ tasks: tasks().map((t) => (t.id === id ? { ...t, completed } : t)) })
      await db.toggleTask(id, completed)
    },

    async remove(id: number): Promise<void> {
      store.setState({ tasks: tasks().filter((t) => t.id !== id) })
      await db.deleteTask(id)
    },
  }
}

export type TaskStore = ReturnType<typeof createTaskStore>

