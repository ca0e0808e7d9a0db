// React schedules its work with `setImmediate` when the page has one, and with a MessageChannel
// otherwise. WebKit carries every MessageChannel message through its network process: several IPC
// hops and thread wake-ups for each update, which for a notch that changes a few times a second
// cost more than the updates themselves. A message to the window itself stays in this process.

const TOKEN = 'ombrel:immediate'

export interface ImmediateWindow {
  setImmediate?: (fn: () => void) => unknown
  postMessage(message: unknown, targetOrigin: string): void
  addEventListener(type: 'message', listener: (event: MessageEvent) => void): void
}

/** Gives `win` a `setImmediate` that runs callbacks in order, one task each, without leaving the page. */
export function installImmediateTasks(win: ImmediateWindow): void {
  if (typeof win.setImmediate === 'function') return
  const queue: (() => void)[] = []
  win.addEventListener('message', (event) => {
    if (event.source !== (win as unknown) || event.data !== TOKEN) return
    event.stopImmediatePropagation()
    queue.shift()?.()
  })
  win.setImmediate = (fn) => {
    queue.push(fn)
    // Only this window is addressed; its origin may be opaque, which '*' allows.
    win.postMessage(TOKEN, '*')
  }
}
