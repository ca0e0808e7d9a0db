import { describe, expect, it } from 'vitest'
import { createSurfaceStore, type SurfaceState } from './surfaceStore'

type Op = 'hoverStart' | 'hoverEnd' | 'expand' | 'collapse'

describe('surfaceStore', () => {
  it.each<[SurfaceState, Op, SurfaceState]>([
    ['idle', 'hoverStart', 'hover'],
    ['expanded', 'hoverStart', 'expanded'],
    ['hover', 'hoverEnd', 'idle'],
    ['expanded', 'hoverEnd', 'expanded'],
    ['idle', 'expand', 'expanded'],
    ['hover', 'expand', 'expanded'],
    ['expanded', 'collapse', 'idle'],
    ['hover', 'collapse', 'idle'],
  ])('from %s, %s → %s', (from, op, to) => {
    const surface = createSurfaceStore()
    if (from === 'hover') surface.hoverStart()
    if (from === 'expanded') surface.expand()
    surface[op]()
    expect(surface.getState().state).toBe(to)
  })

  it('collapse clears typing and subscribers see the new state at once', () => {
    const surface = createSurfaceStore()
    const seen: string[] = []
    surface.subscribe((next, prev) => seen.push(`${prev.state}/${prev.typing}→${next.state}/${next.typing}`))
    surface.expand()
    surface.setTyping(true)
    surface.collapse()
    expect(seen).toEqual([
      'idle/false→expanded/false',
      'expanded/false→expanded/true',
      'expanded/true→idle/false',
    ])
  })
})
