import { describe, expect, it } from 'vitest'
import { createAssistiveStore } from './assistiveStore'

function fakeSource(answer: Promise<unknown>) {
  let push: (payload: unknown) => void = () => {}
  return {
    source: {
      status: () => answer,
      onChange: (cb: (payload: unknown) => void) => ((push = cb), () => (push = () => {})),
    },
    push: (payload: unknown) => push(payload),
  }
}

describe('assistiveStore', () => {
  it('takes the host answer, then its changes, and reads anything malformed as nobody listening', async () => {
    const store = createAssistiveStore()
    const host = fakeSource(Promise.resolve({ listening: true, screenReader: false }))
    store.follow(host.source)
    await Promise.resolve()
    const seen = [store.getState()]
    for (const payload of [{ listening: true, screenReader: true }, 'yes', { listening: 1 }]) {
      host.push(payload)
      seen.push(store.getState())
    }
    expect(seen).toEqual([
      { listening: true, screenReader: false },
      { listening: true, screenReader: true },
      { listening: false, screenReader: false },
      { listening: false, screenReader: false },
    ])
  })

  it('a change that arrives before the first answer is not undone by that older answer', async () => {
    let answer: (value: unknown) => void = () => {}
    const store = createAssistiveStore()
    const host = fakeSource(new Promise((resolve) => (answer = resolve)))
    store.follow(host.source)
    host.push({ listening: true, screenReader: true })
    answer({ listening: false, screenReader: false })
    await Promise.resolve()
    expect(store.getState()).toEqual({ listening: true, screenReader: true })
  })

  it('a failed question leaves nobody listening', async () => {
    const store = createAssistiveStore()
    store.follow(fakeSource(Promise.reject(new Error('no bus'))).source)
    await Promise.resolve()
    expect(store.getState()).toEqual({ listening: false, screenReader: false })
  })
})
