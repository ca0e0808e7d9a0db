// An in-memory host for engine tests: scripted command replies and a listener registry
// whose registrations complete only when the test says so.

import { errorText, HostError, type EventCallback, type Transport } from '../transport'

export type Reply = (args: Record<string, unknown>) => unknown

export interface FakeTransport extends Transport {
  readonly calls: { cmd: string; args: Record<string, unknown> }[]
  /** Replies by command; a reply that throws rejects the call with a `HostError` of what it threw. */
  replies: Record<string, Reply>
  /** Completes every registration started so far. */
  completeRegistrations(): Promise<void>
  /** Delivers an event to the registered listeners, in registration order. */
  emit(event: string, payload: unknown): void
  listenerCount(event: string): number
}

export function createFakeTransport(replies: Record<string, Reply> = {}): FakeTransport {
  const listeners = new Map<number, { event: string; cb: EventCallback }>()
  let pending: (() => void)[] = []
  let nextId = 1

  const fake: FakeTransport = {
    calls: [],
    replies,
    invoke(cmd, args = {}) {
      fake.calls.push({ cmd, args })
      const reply = fake.replies[cmd]
      // Rejections take the shape the page's transport gives them.
      if (!reply) return Promise.reject(new HostError(`unknown command: ${cmd}`, cmd))
      return Promise.resolve()
        .then(() => reply(args))
        .catch((reason: unknown) => {
          throw new HostError(errorText(reason), cmd)
        })
    },
    listen(event, cb) {
      return new Promise((resolve) => {
        pending.push(() => {
          const id = nextId++
          listeners.set(id, { event, cb })
          resolve(id)
        })
      })
    },
    unlisten(id) {
      listeners.delete(id)
    },
    async completeRegistrations() {
      const done = pending
      pending = []
      for (const complete of done) complete()
      // Let the callers' continuations (e.g. a waiting unsubscribe) run.
      await new Promise((resolve) => setTimeout(resolve, 0))
    },
    emit(event, payload) {
      for (const l of [...listeners.values()]) if (l.event === event) l.cb(payload)
    },
    listenerCount(event) {
      return [...listeners.values()].filter((l) => l.event === event).length
    },
  }
  return fake
}
