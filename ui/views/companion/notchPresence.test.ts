import { describe, expect, it } from 'vitest'
import { createNotchPresence } from './notchPresence'

const settle = () => new Promise((resolve) => setTimeout(resolve, 0))

describe('notch presence', () => {
  it('asks once for every reader, answers false until the reply, then tells subscribers', async () => {
    let asked = 0
    let answer: (geometry: { hasNotch: boolean }) => void = () => {}
    const presence = createNotchPresence(() => {
      asked++
      return new Promise((resolve) => (answer = resolve))
    })
    let told = 0
    presence.subscribe(() => told++)
    expect([presence.hasNotch(), presence.hasNotch()]).toEqual([false, false])
    answer({ hasNotch: true })
    await settle()
    expect([presence.hasNotch(), asked, told]).toEqual([true, 1, 1])
  })

  it.each([
    ['the host says no', () => Promise.resolve({ hasNotch: false })],
    ['the question fails', () => Promise.reject(new Error('unknown command: get_geometry'))],
  ])('stays false when %s', async (_, ask) => {
    const presence = createNotchPresence(ask)
    presence.hasNotch()
    await settle()
    expect(presence.hasNotch()).toBe(false)
  })
})
