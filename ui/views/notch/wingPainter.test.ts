import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import type { WingScene } from '../../engine/host/notchClient'
import { createWingPainter, REST_MS, type CompanionPicture, type WingLayout } from './wingPainter'

const layout: WingLayout = {
  shape: { x: 133, y: 0, width: 310, height: 38 },
  radius: 12,
  companionBox: { x: 139, y: 9, width: 20, height: 16.25 },
  countdown: { centerX: 413, baseline: 24, fontSize: 13 },
}

const picture = (body = 'body'): CompanionPicture => ({
  body,
  face: ['eyeRings', 'mouth'],
  overlay: [],
  dx: 0,
  dy: 0,
  sx: 1,
  sy: 1,
  opacity: 0.9,
})

function setUp({ refuse = false } = {}) {
  const scenes: (WingScene | null)[] = []
  const shown: (() => void)[] = []
  const painter = createWingPainter({
    paint: (scene) => {
      scenes.push(scene)
      return refuse ? Promise.reject(new Error('not available')) : Promise.resolve()
    },
    afterShown: (fn) => {
      shown.push(fn)
      return () => shown.splice(shown.indexOf(fn), 1)
    },
    setTimeout: (fn, ms) => window.setTimeout(fn, ms),
    clearTimeout: (id) => window.clearTimeout(id),
  })
  painter.setMeasure(() => layout)
  painter.companion(picture())
  painter.countdown({ text: '20:34', paused: true })
  return { painter, scenes, shown, flush: () => vi.advanceTimersByTimeAsync(0) }
}

describe('wingPainter', () => {
  beforeEach(() => vi.useFakeTimers())
  afterEach(() => vi.useRealTimers())

  it('hands the wings to the host once the shape has rested, and freezes the page', async () => {
    const { painter, scenes, flush } = setUp()
    painter.setResting('collapsed-session 310x38')
    await vi.advanceTimersByTimeAsync(REST_MS - 1)
    expect(scenes).toEqual([])
    await vi.advanceTimersByTimeAsync(1)
    expect(painter.getState().frozen).toBe(true)
    expect(scenes).toEqual([
      {
        shape: layout.shape,
        radius: 12,
        companion: { box: layout.companionBox, ...picture() },
        countdown: {
          text: '20:34',
          centerX: 413,
          baseline: 24,
          fontSize: 13,
          color: '#a1a1aa',
          opacity: 0.6,
        },
      },
    ])
    // Pictures changed in one turn travel as one scene.
    painter.companion(picture('bodyEarUp'))
    painter.countdown({ text: '20:33', paused: false })
    await flush()
    expect(scenes).toHaveLength(2)
    expect(scenes[1]?.companion?.body).toBe('bodyEarUp')
    expect(scenes[1]?.countdown).toMatchObject({ text: '20:33', color: '#ffffff', opacity: 1 })
  })

  it.each([
    ['the rest ends first', (p: ReturnType<typeof setUp>['painter']) => p.setResting(null)],
    [
      'another layout begins',
      (p: ReturnType<typeof setUp>['painter']) => p.setResting('collapsed-idle 254x38'),
    ],
  ])('waits the whole rest again when %s', async (_, interrupt) => {
    const { painter, scenes } = setUp()
    painter.setResting('collapsed-session 310x38')
    await vi.advanceTimersByTimeAsync(REST_MS - 100)
    interrupt(painter)
    await vi.advanceTimersByTimeAsync(REST_MS - 1)
    expect(scenes).toEqual([])
  })

  it('hands back at once in the page, and stops the host only once that frame is shown', async () => {
    const { painter, scenes, shown, flush } = setUp()
    painter.setResting('collapsed-session 310x38')
    await vi.advanceTimersByTimeAsync(REST_MS)
    painter.setResting(null)
    expect(painter.getState().frozen).toBe(false)
    // The host still paints the pictures the page now shows, until the hand-back.
    painter.companion(picture('bodyStepLeft'))
    await flush()
    expect(scenes.map((s) => s?.companion?.body ?? s)).toEqual(['body', 'bodyStepLeft'])
    shown.forEach((fn) => fn())
    await flush()
    expect(scenes.at(-1)).toBeNull()
    // Resting again takes over again after a whole rest.
    painter.setResting('collapsed-session 310x38')
    await vi.advanceTimersByTimeAsync(REST_MS)
    expect(scenes).toHaveLength(4)
    expect(painter.getState().frozen).toBe(true)
  })

  it('never takes over without a picture for every measured part', async () => {
    const { painter, scenes } = setUp()
    painter.countdown(null)
    painter.setResting('collapsed-session 310x38')
    await vi.advanceTimersByTimeAsync(REST_MS * 3)
    expect(scenes).toEqual([])
    expect(painter.getState().frozen).toBe(false)
  })

  it('leaves the wings to the page for good when the host cannot paint them', async () => {
    const { painter, scenes } = setUp({ refuse: true })
    painter.setResting('collapsed-session 310x38')
    await vi.advanceTimersByTimeAsync(REST_MS)
    expect(painter.getState().frozen).toBe(false)
    painter.setResting(null)
    painter.setResting('collapsed-idle 254x38')
    await vi.advanceTimersByTimeAsync(REST_MS * 3)
    expect(scenes).toHaveLength(1)
  })
})
