// Records finished sessions in order, each in one commit with the removal of "activeSession", and
// tries a failed commit again until it succeeds. Until then the stored session is left as it is —
// later changes of the timer wait — so a program that ends meanwhile recovers it at its next start.

import type { SessionRecord } from '../database/db'
import { retryDelayMs } from '../database/retryDelay'

export interface RecorderDeps {
  /** Inserts the row and deletes "activeSession" in one transaction. */
  commit: (s: SessionRecord) => Promise<void>
  /** Writes "activeSession" (null deletes it); a failure is the writer's to swallow. */
  writeActive: (value: string | null) => void
  wait: (ms: number) => Promise<void>
}

export function createSessionRecorder({ commit, writeActive, wait }: RecorderDeps) {
  let pending: Promise<void> | null = null
  // The latest "activeSession" asked for while a commit was pending.
  let deferred: { value: string | null } | null = null

  const commitUntilDone = async (s: SessionRecord) => {
    for (let failures = 1; ; failures += 1) {
      try {
        return await commit(s)
      } catch {
        await wait(retryDelayMs(failures))
      }
    }
  }

  return {
    record(s: SessionRecord): void {
      const mine = (pending ?? Promise.resolve()).then(() => commitUntilDone(s))
      pending = mine
      void mine.then(() => {
        if (pending !== mine) return
        pending = null
        const wanted = deferred
        deferred = null
        // The commit removed the key; only a session begun since needs writing.
        if (wanted !== null && wanted.value !== null) writeActive(wanted.value)
      })
    },

    /** Settles once no recording is under way (its deferred "activeSession" write then issued). */
    async settled(): Promise<void> {
      while (pending !== null) await pending
    },

    writeActive(value: string | null): void {
      if (pending !== null) deferred = { value }
      else writeActive(value)
    },
  }
}

export type SessionRecorder = ReturnType<typeof createSessionRecorder>
