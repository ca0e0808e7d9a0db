import { describe, expect, it, vi } from 'vitest'
import { installImmediateTasks, type ImmediateWindow } from './immediateTasks'

/** A window whose own messages arrive as later tasks, like a browser's; `send` is a message from elsewhere. */
function fakeWindow() {
  const listeners: ((event: MessageEvent) => void)[] = []
  const deliver = (data: unknown, source: unknown) => {
    const event = {
      data,
      source,
      stopped: false,
      stopImmediatePropagation() {
        this.stopped = true
      },
    }
    setTimeout(() => {
      for (const listener of listeners) {
        if (event.stopped) break
        listener(event as unknown as MessageEvent)
      }
    })
  }
  const win: ImmediateWindow & { send(data: unknown): void } = {
    postMessage: (data) => deliver(data, win),
    addEventListener: (_type, listener) => listeners.push(listener),
    send: (data) => deliver(data, {}),
  }
  return { win }
}

describe('installImmediateTasks', () => {
  it('runs callbacks later, in order, each in its own task, and hides its messages from the page', async () => {
    const { win } = fakeWindow()
    installImmediateTasks(win)
    const pageHeard = vi.fn()
    win.addEventListener('message', pageHeard)
    const ran: string[] = []
    win.setImmediate!(() => ran.push('a'))
    win.setImmediate!(() => {
      ran.push('b')
      win.setImmediate!(() => ran.push('d'))
    })
    win.setImmediate!(() => ran.push('c'))
    expect(ran).toEqual([])
    await vi.waitFor(() => expect(ran).toEqual(['a', 'b', 'c', 'd']))
    expect(pageHeard).not.toHaveBeenCalled()
  })

  it('leaves the same text from another window to the page, and keeps a setImmediate the page has', async () => {
    const { win } = fakeWindow()
    installImmediateTasks(win)
    const pageHeard = vi.fn()
    win.addEventListener('message', pageHeard)
    const ran = vi.fn()
    win.send('ombrel:immediate')
    win.setImmediate!(ran)
    await vi.waitFor(() => expect(ran).toHaveBeenCalledTimes(1))
    expect(pageHeard).toHaveBeenCalledTimes(1)
    expect(pageHeard.mock.calls[0]![0].data).toBe('ombrel:immediate')

    const own = vi.fn()
    const { win: other } = fakeWindow()
    other.setImmediate = own
    installImmediateTasks(other)
    expect(other.setImmediate).toBe(own)
  })
})
