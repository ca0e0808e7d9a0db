import { act } from 'react'
import { createRoot } from 'react-dom/client'
import { afterEach, describe, expect, it } from 'vitest'
import type { TimerStatus } from '../../engine/timer/timerStore'
import { Companion } from './Companion'
import { CompanionEnvironmentContext } from './environment'
import { createTestEnvironment } from './testing/testEnvironment'

Object.assign(globalThis, { IS_REACT_ACT_ENVIRONMENT: true })

let cleanup: (() => void) | undefined
afterEach(() => cleanup?.())

type Setup = ReturnType<typeof createTestEnvironment>

function show(setup: Setup, { size = 20, poke = false } = {}) {
  const container = document.createElement('div')
  document.body.append(container)
  const root = createRoot(container)
  const outside = { clicks: 0, doubleClicks: 0 }
  act(() =>
    root.render(
      <CompanionEnvironmentContext.Provider value={setup.env}>
        <div onClick={() => outside.clicks++} onDoubleClick={() => outside.doubleClicks++}>
          <Companion size={size} poke={poke} />
        </div>
      </CompanionEnvironmentContext.Provider>,
    ),
  )
  const unmount = () => {
    act(() => root.unmount())
    container.remove()
  }
  cleanup = unmount
  const svg = () => container.querySelector('svg')!
  const box = () => svg().parentElement!.parentElement as HTMLElement
  const advance = (ms: number) => act(() => setup.clock.advance(ms))
  return { svg, box, outside, advance, unmount }
}

describe('Companion', () => {
  it.each([20, 44, 48])(
    'at %i points is an image %i wide and 13/16 as tall, labelled for assistive technology',
    (size) => {
      const { svg } = show(createTestEnvironment(), { size })
      expect(svg().getAttribute('role')).toBe('img')
      expect(svg().getAttribute('aria-label')).toBe('Focus companion')
      expect([svg().getAttribute('width'), svg().getAttribute('height')]).toEqual([
        String(size),
        String((size * 13) / 16),
      ])
    },
  )

  it.each<[string, TimerStatus, 'idle' | 'hover', number]>([
    ['neutral', 'idle', 'idle', 0.9],
    ['attentive', 'idle', 'hover', 1],
    ['focused', 'running', 'idle', 0.75],
    ['relaxed', 'paused', 'idle', 0.8],
    ['happy', 'completed', 'idle', 1],
    ['sleepy', 'break', 'idle', 0.65],
  ])('%s follows the stores and is drawn at opacity %s', (mood, status, state, opacity) => {
    const setup = createTestEnvironment()
    const { box } = show(setup)
    act(() => {
      setup.timer.merge({ status })
      if (state === 'hover') setup.surface.hoverStart()
    })
    expect(box().dataset.mood).toBe(mood)
    expect(box().style.opacity).toBe(String(opacity))
  })

  it('turns sleepy within a minute of 22:00 with nothing going on', () => {
    const setup = createTestEnvironment({ start: new Date(2024, 5, 3, 21, 59, 30).getTime() })
    const { box, advance } = show(setup)
    expect(box().style.opacity).toBe('0.9')
    advance(60_000)
    expect([box().dataset.mood, box().style.opacity]).toEqual(['sleepy', '0.65'])
  })

  it('plays a gesture requested before it appeared from its first paint, and later requests as they come', () => {
    const setup = createTestEnvironment()
    setup.gestures.trigger('jumpPush')
    const { box, advance } = show(setup)
    expect(box().dataset.gesture).toBe('jumpPush')
    advance(800)
    expect(box().dataset.gesture).toBeUndefined()
    act(() => setup.gestures.trigger('smile'))
    expect(box().dataset.gesture).toBe('smile')
  })

  it('a pokeable companion keeps clicks to itself and asks for "poke"', () => {
    const setup = createTestEnvironment()
    const { svg, box, outside } = show(setup, { poke: true })
    act(() => {
      svg().dispatchEvent(new MouseEvent('click', { bubbles: true }))
      svg().dispatchEvent(new MouseEvent('dblclick', { bubbles: true }))
    })
    expect(setup.gestures.getState()).toEqual({ nonce: 1, gesture: 'poke' })
    expect(box().dataset.gesture).toBe('poke')
    expect(outside).toEqual({ clicks: 0, doubleClicks: 0 })
    expect(box().style.cursor).toBe('pointer')
  })

  it('an ordinary companion lets clicks through and asks for nothing', () => {
    const setup = createTestEnvironment()
    const { svg, box, outside } = show(setup)
    act(() => svg().dispatchEvent(new MouseEvent('click', { bubbles: true })))
    expect(setup.gestures.getState().nonce).toBe(0)
    expect(outside.clicks).toBe(1)
    expect(box().style.pointerEvents).toBe('none')
  })

  it.each<[string, { reducedMotion?: boolean; status?: TimerStatus }, string[]]>([
    ['neutral at 20 pt breathes one device pixel', {}, ['up', 'rest', 'up', 'rest']],
    ['focused at 20 pt stays under a pixel: never redrawn', { status: 'running' }, []],
    ['reduced motion never breathes', { reducedMotion: true }, []],
  ])('%s', (_, { reducedMotion = false, status = 'idle' }, expected) => {
    const setup = createTestEnvironment({ reducedMotion })
    setup.timer.merge({ status })
    const { svg, advance } = show(setup)
    const breath = svg().querySelector('[data-part="breath"]')!
    const changes: string[] = []
    const observer = new MutationObserver(() => {})
    observer.observe(breath, { attributes: true, attributeFilter: ['transform'] })
    // Two cycles in 100 ms slices, collecting every write of the transform as it happens.
    for (let t = 0; t < 16_000; t += 100) {
      advance(100)
      for (const record of observer.takeRecords()) {
        changes.push((record.target as Element).getAttribute('transform') ? 'up' : 'rest')
      }
    }
    observer.disconnect()
    expect(changes).toEqual(expected)
  })

  it.each<[string, number, string[]]>([
    // One sprite pixel is 1.25 device pixels at 20 points and 3 at 48: the spring is drawn per device pixel.
    ['20', 20, ['translate(0px, -1px)', '']],
    [
      '48',
      48,
      [
        'translate(0px, -1px)',
        'translate(0px, -2px)',
        'translate(0px, -3px)',
        'translate(0px, -2px)',
        'translate(0px, -1px)',
        '',
      ],
    ],
  ])(
    'a poke at %s pt hops up on its spring, one device pixel at a time, and settles back',
    (_, size, expected) => {
      const setup = createTestEnvironment()
      const { svg, advance } = show(setup, { size, poke: true })
      const mover = svg().parentElement as HTMLElement
      const seen: string[] = []
      act(() => svg().dispatchEvent(new MouseEvent('click', { bubbles: true })))
      for (let t = 0; t < 2000; t++) {
        advance(1)
        if (mover.style.transform !== (seen.at(-1) ?? '')) seen.push(mover.style.transform)
      }
      expect(seen).toEqual(expected)
    },
  )

  it('leaves no timer running once it goes away', () => {
    const setup = createTestEnvironment()
    setup.gestures.trigger('smile')
    const { unmount, advance } = show(setup)
    advance(3000)
    expect(setup.clock.pending()).toBeGreaterThan(0)
    unmount()
    expect(setup.clock.pending()).toBe(0)
  })
})
