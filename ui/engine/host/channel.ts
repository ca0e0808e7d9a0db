// The three ways a host client uses the one transport: a call it awaits, a call that only informs
// the host, and a host event turned into a callback of its payload.

import type { Transport } from '../transport'

export type Unsubscribe = () => void

export interface HostChannel {
  call(cmd: string, args?: Record<string, unknown>): Promise<unknown>
  /** Calls that only inform the host: a failure is of no use to the caller. */
  fire(cmd: string, args?: Record<string, unknown>): void
  subscribe<T>(event: string, cb: (payload: T) => void): Unsubscribe
}

export function createHostChannel(transport: Transport): HostChannel {
  const call = (cmd: string, args: Record<string, unknown> = {}) => transport.invoke(cmd, args)
  return {
    call,
    fire(cmd, args = {}) {
      call(cmd, args).catch(() => {})
    },
    subscribe<T>(event: string, cb: (payload: T) => void): Unsubscribe {
      let active = true
      const registration = transport.listen(event, (payload) => {
        if (active) cb(payload as T)
      })
      return () => {
        if (!active) return
        active = false
        registration.then(
          (id) => transport.unlisten(id),
          () => {},
        )
      }
    },
  }
}
