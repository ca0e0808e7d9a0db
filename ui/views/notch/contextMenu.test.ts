import { describe, expect, it } from 'vitest'
import { createTimerStore } from '../../engine/timer/timerStore'
import { contextMenuItems, showContextMenu, type ContextMenuDeps, type PopupItem } from './contextMenu'
import { createSurfaceStore } from '../../engine/notch/surfaceStore'

const restartEnabled = (items: PopupItem[]) =>
  items.find((item): item is Extract<PopupItem, { id: string }> => 'id' in item && item.id === 'ctx-restart')!
    .enabled

const listed = (items: PopupItem[]) => items.map((item) => ('id' in item ? `${item.id}:${item.text}` : '—'))

const HEAD = ['ctx-start:Start Focus', 'ctx-restart:Restart Last Session', '—', 'ctx-stats:Statistics…']

describe('context menu', () => {
  it.each([
    ['idle with a last task', 'idle', 'Write', true],
    ['idle, never started', 'idle', '', false],
    ['running', 'running', 'Write', false],
    ['paused', 'paused', 'Write', false],
  ])('"Restart Last Session" while %s: enabled %s', (_, status, lastTask, enabled) => {
    expect(restartEnabled(contextMenuItems({ status, lastTask }))).toBe(enabled)
  })

  it.each([
    ['a build without an updater', { updater: false, readyVersion: null }, []],
    ['a build with one', { updater: true, readyVersion: null }, ['ctx-check-update:Check for Updates…', '—']],
    [
      'a downloaded update waiting',
      { updater: true, readyVersion: '2.4.0' },
      ['ctx-update:Restart to Update to 2.4.0', '—'],
    ],
  ])('lists the items in order with separators, in %s', (_, updates, updateItems) => {
    expect(listed(contextMenuItems({ status: 'idle', lastTask: '' }, updates))).toEqual([
      ...HEAD,
      'ctx-settings:Settings…',
      '—',
      ...updateItems,
      'ctx-quit:Quit Ombrel',
    ])
  })

  const choose = async (chosen: string | null, overrides: Partial<ContextMenuDeps> = {}) => {
    const surface = createSurfaceStore()
    const timer = createTimerStore()
    timer.start('Write', 25)
    timer.dismiss()
    const seen: string[] = []
    await showContextMenu({
      surface,
      timer,
      showPopupMenu: async () => chosen,
      getUpdateState: async () => ({ updater: true, readyVersion: null }),
      chooseUpdateEntry: (id) => seen.push(`entry ${id}`),
      openWindow: (kind) => seen.push(`open ${kind}`),
      quit: () => seen.push('quit'),
      ...overrides,
    })
    return [surface.getState().state, timer.getState().status, seen]
  }

  it.each([
    ['ctx-start', 'expanded', 'idle', []],
    ['ctx-restart', 'idle', 'running', []],
    ['ctx-stats', 'idle', 'idle', ['open statistics']],
    ['ctx-settings', 'idle', 'idle', ['open settings']],
    ['ctx-check-update', 'idle', 'idle', ['entry check-update']],
    ['ctx-update', 'idle', 'idle', ['entry update']],
    ['ctx-quit', 'idle', 'idle', ['quit']],
    [null, 'idle', 'idle', []],
  ])('choosing %s', async (chosen, state, status, calls) => {
    expect(await choose(chosen)).toEqual([state, status, calls])
  })

  it('asks the host what the update entries offer at each opening, and leaves them out when it cannot say', async () => {
    const menus: string[] = []
    const answers = [
      async () => ({ updater: true, readyVersion: '2.4.0' }),
      async () => {
        throw new Error('get_update_state: not available yet')
      },
    ]
    for (const getUpdateState of answers) {
      await choose(null, {
        getUpdateState,
        showPopupMenu: async (items) => (
          menus.push(
            listed(items)
              .slice(HEAD.length + 1)
              .join(' '),
          ),
          null
        ),
      })
    }
    expect(menus).toEqual([
      '— ctx-update:Restart to Update to 2.4.0 — ctx-quit:Quit Ombrel',
      '— ctx-quit:Quit Ombrel',
    ])
  })
})
