import { describe, expect, it } from 'vitest'
import { createTimerStore } from '../../engine/timer/timerStore'
import { contextMenuItems, showContextMenu, type PopupItem } from './contextMenu'
import { createSurfaceStore } from '../../engine/notch/surfaceStore'

const restartEnabled = (items: PopupItem[]) =>
  items.find((item): item is Extract<PopupItem, { id: string }> => 'id' in item && item.id === 'ctx-restart')!
    .enabled

describe('context menu', () => {
  it.each([
    ['idle with a last task', 'idle', 'Write', true],
    ['idle, never started', 'idle', '', false],
    ['running', 'running', 'Write', false],
    ['paused', 'paused', 'Write', false],
  ])('"Restart Last Session" while %s: enabled %s', (_, status, lastTask, enabled) => {
    expect(restartEnabled(contextMenuItems({ status, lastTask }))).toBe(enabled)
  })

  it('lists the items in order with separators', () => {
    const texts = contextMenuItems({ status: 'idle', lastTask: '' }).map((item) =>
      'id' in item ? `${item.id}:${item.text}` : '—',
    )
    expect(texts).toEqual([
      'ctx-start:Start Focus',
      'ctx-restart:Restart Last Session',
      '—',
      'ctx-stats:Statistics…',
      'ctx-settings:Settings…',
      '—',
      'ctx-quit:Quit Ombrel',
    ])
  })

  it.each([
    ['ctx-start', 'expanded', 'idle', []],
    ['ctx-restart', 'idle', 'running', []],
    ['ctx-stats', 'idle', 'idle', ['open statistics']],
    ['ctx-settings', 'idle', 'idle', ['open settings']],
    ['ctx-quit', 'idle', 'idle', ['quit']],
    [null, 'idle', 'idle', []],
  ])('choosing %s', async (chosen, state, status, calls) => {
    const surface = createSurfaceStore()
    const timer = createTimerStore()
    timer.start('Write', 25)
    timer.dismiss()
    const seen: string[] = []
    await showContextMenu({
      surface,
      timer,
      showPopupMenu: async () => chosen,
      openWindow: (kind) => seen.push(`open ${kind}`),
      quit: () => seen.push('quit'),
    })
    expect([surface.getState().state, timer.getState().status, seen]).toEqual([state, status, calls])
  })
})
