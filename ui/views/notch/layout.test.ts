import { describe, expect, it } from 'vitest'
import type { TimerStatus } from '../../engine/timer/timerStore'
import { layoutModeFor, shapeSize, type LayoutMode } from './layout'
import type { SurfaceState } from '../../engine/notch/surfaceStore'

describe('layoutModeFor', () => {
  it.each<[boolean, SurfaceState, TimerStatus, LayoutMode]>([
    [true, 'idle', 'idle', 'push'],
    [true, 'expanded', 'completed', 'push'],
    [false, 'expanded', 'completed', 'expanded-completed'],
    [false, 'expanded', 'running', 'expanded-session'],
    [false, 'expanded', 'paused', 'expanded-session'],
    [false, 'expanded', 'idle', 'expanded-prepare'],
    [false, 'expanded', 'break', 'expanded-prepare'],
    [false, 'idle', 'running', 'collapsed-session'],
    [false, 'hover', 'paused', 'collapsed-session'],
    [false, 'idle', 'break', 'collapsed-session'],
    [false, 'hover', 'idle', 'collapsed-idle'],
    [false, 'idle', 'completed', 'collapsed-idle'],
  ])('notice %s, state %s, status %s → %s', (noticeShown, state, status, mode) => {
    expect(layoutModeFor({ noticeShown, state, status })).toBe(mode)
  })
})

describe('shapeSize', () => {
  const geometry = { notchWidth: 190, menuBarHeight: 38 }
  it.each<[LayoutMode, SurfaceState, number | null, boolean, [number, number, number]]>([
    ['collapsed-idle', 'idle', null, false, [254, 38, 12]],
    ['collapsed-idle', 'hover', null, false, [270, 38, 12]],
    ['collapsed-session', 'idle', 500, true, [310, 38, 12]],
    ['expanded-prepare', 'expanded', null, false, [440, 400, 20]],
    ['expanded-prepare', 'expanded', null, true, [440, 520, 20]],
    ['expanded-prepare', 'expanded', 463, true, [440, 463, 20]],
    ['expanded-session', 'expanded', null, false, [440, 380, 20]],
    ['expanded-completed', 'expanded', null, false, [440, 330, 20]],
    ['push', 'idle', null, false, [400, 210, 20]],
    ['push', 'idle', 188, false, [400, 188, 20]],
  ])(
    '%s (%s, measured %s, tasks %s) is width × height, radius',
    (mode, state, measuredHeight, hasTasks, expected) => {
      const { width, height, radius } = shapeSize({ mode, state, measuredHeight, hasTasks, ...geometry })
      expect([width, height, radius]).toEqual(expected)
    },
  )

  it('follows the notch geometry in the collapsed modes', () => {
    const size = shapeSize({
      mode: 'collapsed-session',
      state: 'idle',
      notchWidth: 200,
      menuBarHeight: 32,
      measuredHeight: null,
      hasTasks: false,
    })
    expect([size.width, size.height]).toEqual([320, 32])
  })
})
