// Writes the session's state — "activeSession", and the rows of finished sessions, each in one commit
// with the removal of "activeSession" — one at a time in the order the timer made them, each tried
// again until it lands. A write waiting for its retry gives way to any later one (the last state
// wins), so the file never keeps "running" while the screen shows "paused". Until a recording lands
// the stored session stays as it was, so a program that ends meanwhile recovers it at its next start.

import type { SessionRecord } from '../database/db'
import { retryDelayMs } from '../database/retryDelay'

export interface SessionStateDeps {
  /** Inserts the row and deletes "activeSession" in one transaction. */
  commit: (s: SessionRecord) => Promise<void>
  /** Writes "activeSession" (null deletes it). */
  setActive: (value: string | null) => Promise<void>
  wait: (ms: number) => Promise<void>
  /** Told when a write starts waiting to be tried again, and when the writes land again. */
  onWaiting?: ((waiting: boolean) => void) | undefined
}

type Write = { kind: 'active'; value: string | null } | { kind: 'record'; session: SessionRecord }

export function createSessionStateWriter({ commit, setActive, wait, onWaiting }: SessionStateDeps) {
  const queue: Write[] = []
  let current: Write | null = null
  let running: Promise<void> | null = null
  let gate: Promise<unknown> = Promise.resolve()
  let waiting = false

  const tell = (now: boolean) => {
    if (waiting === now) return
    waiting = now
    onWaiting?.(now)
  }

  // An "activeSession" write that failed is not worth landing once anything follows it: a later
  // state replaces it, and a recording removes the key.
  const land = async (write: Write) => {
    for (let failures = 1; ; failures += 1) {
      try {
        await (write.kind === 'record' ? commit(write.session) : setActive(write.value))
        return
      } catch {
        tell(true)
        await wait(retryDelayMs(failures))
        if (write.kind === 'active' && queue.length > 0) return
      }
    }
  }

  const pump = async () => {
    await gate.catch(() => {})
    while (queue.length > 0) {
      current = queue.shift()!
      await land(current)
    }
    current = null
    tell(false)
  }

  const kick = () => {
    running ??= pump().finally(() => {
      running = null
      if (queue.length > 0) kick()
    })
  }

  const last = () => queue.at(-1) ?? current
  const dropTrailingStates = () => {
    while (queue.at(-1)?.kind === 'active') queue.pop()
  }

  return {
    /** Records a finished session; `first`: before every write still queued (recovery's own). */
    record(session: SessionRecord, { first = false } = {}): void {
      if (first) {
        queue.unshift({ kind: 'record', session })
      } else {
        dropTrailingStates()
        queue.push({ kind: 'record', session })
      }
      kick()
    },

    writeActive(value: string | null): void {
      dropTrailingStates()
      // The recording's commit removed the key already.
      if (value === null && last()?.kind === 'record') return
      queue.push({ kind: 'active', value })
      kick()
    },

    /** Nothing is written until `until` settles (recovery that waits for the database); the writes wait meanwhile. */
    holdUntil(until: Promise<unknown>): void {
      gate = until
      tell(true)
      void until
        .catch(() => {})
        .then(() => {
          if (running === null && queue.length === 0) tell(false)
        })
    },

    /** Settles once every write queued so far has landed. */
    async settled(): Promise<void> {
      while (running !== null) await running
    },
  }
}

export type SessionStateWriter = ReturnType<typeof createSessionStateWriter>
