// The one place that touches the host's message handler and the page's event receiver.

import { commands } from './wireNames'

export type EventCallback = (payload: unknown) => void

/** Every failure of a host command as the page sees it: `message` is the host's text as it stands. */
export class HostError extends Error {
  override readonly name = 'HostError'
  /** The command that failed, when known. */
  readonly command: string | undefined

  constructor(message: string, command?: string) {
    super(message)
    this.command = command
  }
}

export interface Transport {
  /** Sends a command; rejects with a `HostError` carrying the host's text. */
  invoke(cmd: string, args?: Record<string, unknown>): Promise<unknown>
  /** Registers a listener; resolves with its id once registration has completed. */
  listen(event: string, cb: EventCallback): Promise<number>
  unlisten(id: number): void
}

interface MessageHandler {
  postMessage(message: { cmd: string; args: Record<string, unknown> }): Promise<unknown>
}

export interface ShellReceiver {
  emit(name: string, payload: unknown): void
  /**
   * Resolves once no command waits for a reply and none followed within a turn of the event loop:
   * the host waits for it before a restart, so writes the page queued land first.
   */
  settled(): Promise<void>
}

/** The parts of `window` the transport uses; tests pass a plain object. */
export interface ShellWindow {
  webkit?: { messageHandlers?: { ombrel?: MessageHandler } }
  __ombrelShell?: ShellReceiver
}

/**
 * The host answers with the reply's JSON text rather than a value: WebKit's conversion of a reply
 * object does not keep member order, and the order is part of the contract.
 */
export function parseReply(raw: unknown): unknown {
  if (typeof raw !== 'string') throw new Error(`malformed reply from the host: ${String(raw)}`)
  try {
    return JSON.parse(raw)
  } catch {
    throw new Error(`malformed reply from the host: ${raw}`)
  }
}

/** Whatever WebKit rejects with (a string, an Error, anything) becomes a text. */
export function errorText(reason: unknown): string {
  if (typeof reason === 'string') return reason
  if (reason instanceof Error) return reason.message
  if (typeof reason === 'object' && reason !== null && 'message' in reason) {
    const { message } = reason as { message: unknown }
    if (typeof message === 'string') return message
  }
  return String(reason)
}

/**
 * Installs the page's event receiver on `win` and tells the host the window is ready: the one
 * transport of a page, made once by its composition root.
 */
export function createShellTransport(win: ShellWindow): Transport {
  const listeners = new Map<number, { event: string; cb: EventCallback }>()
  let nextId = 1
  let inFlight = 0

  const invoke = (cmd: string, args: Record<string, unknown> = {}): Promise<unknown> => {
    const fail = (reason: unknown) => new HostError(errorText(reason), cmd)
    try {
      const handler = win.webkit?.messageHandlers?.ombrel
      if (!handler) return Promise.reject(new HostError('no host message handler', cmd))
      const sent = Promise.resolve(handler.postMessage({ cmd, args }))
      inFlight++
      // Counted down before the caller's own continuation runs, which may send the next write.
      const answered = sent.finally(() => inFlight--)
      return answered.then(
        (raw) => {
          try {
            return parseReply(raw)
          } catch (reason) {
            throw fail(reason)
          }
        },
        (reason: unknown) => {
          throw fail(reason)
        },
      )
    } catch (reason) {
      return Promise.reject(fail(reason))
    }
  }

  win.__ombrelShell = {
    emit(name, payload) {
      // Snapshot so listeners added or removed by a callback do not disturb this delivery;
      // a Map iterates in insertion order, which is registration order.
      const targets = [...listeners.values()].filter((l) => l.event === name)
      for (const { cb } of targets) {
        try {
          cb(payload)
        } catch (err) {
          // One faulty listener must not starve the others or break the host's script call.
          console.error(err)
        }
      }
    },
    settled() {
      return new Promise<void>((resolve) => {
        const check = () => (inFlight === 0 ? resolve() : setTimeout(check, 10))
        setTimeout(check, 0)
      })
    },
  }
  // The host holds this window's events until the receiver exists.
  invoke(commands.ready).catch(() => {})

  return {
    invoke,
    listen(event, cb) {
      const id = nextId++
      return Promise.resolve().then(() => {
        listeners.set(id, { event, cb })
        return id
      })
    },
    unlisten(id) {
      listeners.delete(id)
    },
  }
}
