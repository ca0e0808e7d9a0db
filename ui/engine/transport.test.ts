import { describe, expect, it } from 'vitest'
import { createShellTransport, HostError, type ShellWindow } from './transport'

type Message = { cmd: string; args: Record<string, unknown> }

/** What the promise rejected with; fails the test when it resolved. */
async function rejection(promise: Promise<unknown>): Promise<unknown> {
  return promise.then(
    (value) => {
      throw new Error(`resolved with ${JSON.stringify(value)}`)
    },
    (reason: unknown) => reason,
  )
}

/** A stand-in for WebKit's message handler: records messages and answers with `answer`. */
function fakeWindow(answer: (m: Message) => Promise<unknown> = () => Promise.resolve('null')) {
  const posted: { message: Message; receiverInstalled: boolean }[] = []
  const win: ShellWindow = {
    webkit: {
      messageHandlers: {
        ombrel: {
          postMessage(message) {
            posted.push({ message, receiverInstalled: typeof win.__ombrelShell?.emit === 'function' })
            return answer(message)
          },
        },
      },
    },
  }
  return { win, posted }
}

describe('shell transport', () => {
  it('announces readiness once, after the event receiver exists', async () => {
    const { win, posted } = fakeWindow()
    const transport = createShellTransport(win)
    await transport.invoke('get_geometry')
    await transport.listen('notch:hover', () => {})
    expect(posted).toEqual([
      { message: { cmd: 'shell:ready', args: {} }, receiverInstalled: true },
      { message: { cmd: 'get_geometry', args: {} }, receiverInstalled: true },
    ])
  })

  it('sends the command with its arguments and resolves with the reply', async () => {
    const replies: Record<string, string> = {
      frontmost_app: '"Firefox"',
      get_geometry: '{"menuBarHeight":38,"notchWidth":190,"hasNotch":false}',
    }
    const { win, posted } = fakeWindow((m) => Promise.resolve(replies[m.cmd] ?? 'null'))
    const transport = createShellTransport(win)
    await expect(transport.invoke('frontmost_app', {})).resolves.toBe('Firefox')
    await expect(transport.invoke('set_zone', { width: 254, height: 38 })).resolves.toBeNull()
    // Member order survives: the reply travels as JSON text.
    expect(JSON.stringify(await transport.invoke('get_geometry'))).toBe(replies.get_geometry)
    expect(posted.map((p) => p.message).slice(1)).toEqual([
      { cmd: 'frontmost_app', args: {} },
      { cmd: 'set_zone', args: { width: 254, height: 38 } },
      { cmd: 'get_geometry', args: {} },
    ])
  })

  it.each([
    ['not JSON', '{oops'],
    ['not text', { menuBarHeight: 38 }],
  ])('rejects a reply that is %s with a host error', async (_, raw) => {
    const { win } = fakeWindow(() => Promise.resolve(raw))
    const error = await rejection(createShellTransport(win).invoke('get_geometry'))
    expect(error).toBeInstanceOf(HostError)
    expect(error).toMatchObject({
      message: expect.stringMatching(/^malformed reply/),
      command: 'get_geometry',
    })
  })

  it.each([
    ['a string', 'unknown command: nope', 'unknown command: nope'],
    ['an Error', new Error('write failed: disk full'), 'write failed: disk full'],
    ['an object with a message', { message: 'missing argument: width' }, 'missing argument: width'],
    ['something else', 42, '42'],
  ])('turns a rejection with %s into a host error with its text', async (_, reason, text) => {
    const { win } = fakeWindow(() => Promise.reject(reason))
    const error = await rejection(createShellTransport(win).invoke('nope'))
    expect(error).toBeInstanceOf(HostError)
    expect(error).toMatchObject({ name: 'HostError', message: text, command: 'nope' })
    // What a page script sees when it prints the error.
    expect(String(error)).toBe(`HostError: ${text}`)
  })

  it('rejects with a host error when posting throws or there is no host', async () => {
    const { win } = fakeWindow(() => {
      throw new TypeError('handler detached')
    })
    const thrown = await rejection(createShellTransport(win).invoke('get_geometry'))
    expect(thrown).toBeInstanceOf(HostError)
    expect(thrown).toMatchObject({ message: 'handler detached', command: 'get_geometry' })
    const missing = await rejection(createShellTransport({}).invoke('get_geometry'))
    expect(missing).toBeInstanceOf(HostError)
    expect(missing).toMatchObject({ message: 'no host message handler', command: 'get_geometry' })
  })

  it('routes events by name to listeners in registration order', async () => {
    const { win } = fakeWindow()
    const transport = createShellTransport(win)
    const seen: string[] = []
    await transport.listen('state:changed', (p) => seen.push(`first ${String(p)}`))
    await transport.listen('notch:hover', (p) => seen.push(`hover ${String(p)}`))
    const second = await transport.listen('state:changed', (p) => seen.push(`second ${String(p)}`))
    await transport.listen('state:changed', (p) => seen.push(`third ${String(p)}`))

    win.__ombrelShell!.emit('state:changed', 'soundVolume')
    win.__ombrelShell!.emit('notch:hover', true)
    transport.unlisten(second)
    win.__ombrelShell!.emit('state:changed', 'dailyGoalMinutes')
    win.__ombrelShell!.emit('power:suspend', null)

    expect(seen).toEqual([
      'first soundVolume',
      'second soundVolume',
      'third soundVolume',
      'hover true',
      'first dailyGoalMinutes',
      'third dailyGoalMinutes',
    ])
  })

  it('does not deliver an event sent before the registration completed', async () => {
    const { win } = fakeWindow()
    const transport = createShellTransport(win)
    const seen: unknown[] = []
    const registered = transport.listen('notch:hover', (p) => seen.push(p))
    win.__ombrelShell!.emit('notch:hover', true)
    await registered
    win.__ombrelShell!.emit('notch:hover', false)
    expect(seen).toEqual([false])
  })

  it('keeps delivering to the other listeners when one throws', async () => {
    const { win } = fakeWindow()
    const transport = createShellTransport(win)
    const seen: unknown[] = []
    const quiet = console.error
    console.error = () => {}
    try {
      await transport.listen('tray:command', () => {
        throw new Error('view bug')
      })
      await transport.listen('tray:command', (p) => seen.push(p))
      expect(() => win.__ombrelShell!.emit('tray:command', 'pause')).not.toThrow()
    } finally {
      console.error = quiet
    }
    expect(seen).toEqual(['pause'])
  })

  it('is settled only once no command waits for a reply, including writes queued behind another', async () => {
    const answers: (() => void)[] = []
    const { win, posted } = fakeWindow((m) =>
      m.cmd === 'shell:ready'
        ? Promise.resolve('null')
        : new Promise((resolve) => answers.push(() => resolve('null'))),
    )
    const transport = createShellTransport(win)
    let settled = false
    // A write, and a second sent only once the first was answered.
    void transport.invoke('first').then(() => transport.invoke('second'))
    void win.__ombrelShell!.settled().then(() => (settled = true))
    await new Promise((r) => setTimeout(r, 30))
    expect(settled).toBe(false)
    answers.shift()!()
    await new Promise((r) => setTimeout(r, 30))
    expect([settled, posted.map((p) => p.message.cmd)]).toEqual([false, ['shell:ready', 'first', 'second']])
    answers.shift()!()
    await new Promise((r) => setTimeout(r, 30))
    expect(settled).toBe(true)
  })
})
