import { act, cleanup, fireEvent, screen } from '@testing-library/react'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { createDb } from '../../engine/database/db'
import { createOpener } from '../../engine/database/openDatabase'
import type { SqlService } from '../../engine/host/sqlService'
import { createStorageStatus } from '../../engine/database/storageStatus'
import { createRealSqlite } from '../../engine/database/testing/realSqlite'
import { NotchView } from './NotchView'
import { renderIn } from './testing/renderNotch'
import { createNoticeStore } from '../../engine/notices/noticeStore'
import { createSurfaceStore, type SurfaceStore } from '../../engine/notch/surfaceStore'
import { expandOverStorageNotice, followStorageStatus, STORAGE_NOTICE } from './storageNotice'
import { createTestNotchEnvironment } from './testing/testEnvironment'

beforeEach(() => vi.useFakeTimers({ now: new Date(2025, 0, 6, 10) }))
afterEach(() => {
  cleanup()
  vi.useRealTimers()
})

const noticeFor = (
  status: ReturnType<typeof createStorageStatus>,
  {
    collapse = () => {},
    expand = () => {},
    pushesEnabled = null as string | null,
    surface = createSurfaceStore() as SurfaceStore,
  } = {},
) => {
  const notices = createNoticeStore({
    getSetting: async () => pushesEnabled,
    jump: () => {},
    expand,
    collapse,
    now: Date.now,
    setTimeout: (fn, ms) => window.setTimeout(fn, ms),
    clearTimeout: (id) => window.clearTimeout(id),
  })
  followStorageStatus({ status, notices, surface })
  return notices
}

describe('a database locked while the program starts', () => {
  it('is opened again and again, later each time; writes made meanwhile land, and the notice comes and goes', async () => {
    const sqlite = createRealSqlite()
    let locked = 2
    const loads: number[] = []
    // The host answers "database is locked" once its busy timeout has passed.
    const sql: SqlService = {
      ...sqlite,
      load: async (db) => {
        loads.push(Date.now())
        if (locked-- > 0) throw 'database is locked'
        return sqlite.load(db)
      },
    }
    const status = createStorageStatus()
    let collapsed = 0
    const notice = noticeFor(status, { collapse: () => (collapsed += 1) })
    const db = createDb({
      open: createOpener(sql, { onOpened: status.report }),
      now: Date.now,
      broadcast: async () => {},
    })
    const started = Date.now()

    const first = db.setSetting('hardBlock', '1')
    const read = db.getSetting('hardBlock')
    await expect(read).rejects.toBe('database is locked')
    expect(notice.getState().active).toEqual(STORAGE_NOTICE)

    await vi.advanceTimersByTimeAsync(600)
    const second = db.createTask('Plan')
    await vi.advanceTimersByTimeAsync(1000)
    await Promise.all([first, second])

    expect(loads.map((at) => at - started)).toEqual([0, 500, 1500])
    expect(await db.getSetting('hardBlock')).toBe('1')
    expect((await db.listTasks()).map((t) => t.title)).toEqual(['Plan'])
    expect([notice.getState().active, collapsed]).toEqual([null, 1])
  })
})

describe('the storage notice in the notch', () => {
  // how the notice goes, what makes it go
  const endings: [string, (status: ReturnType<typeof createStorageStatus>) => void][] = [
    ['the database opens', (status) => status.report(true)],
    [
      'the database opens while a write waits, and then that write lands',
      (status) => {
        status.reportWrites(true)
        status.report(true)
        expect(screen.getByText('Can’t save your sessions')).toBeTruthy()
        status.reportWrites(false)
      },
    ],
    ['its 7 s are up', () => vi.advanceTimersByTime(1000)],
    ['Escape', () => fireEvent.keyDown(window, { key: 'Escape' })],
  ]

  it.each(endings)('shows its calm text and goes when %s', (_case, end) => {
    const status = createStorageStatus()
    const setup = createTestNotchEnvironment()
    setup.env.notices = noticeFor(status, {
      collapse: () => setup.env.surface.collapse(),
      expand: () => setup.env.surface.expand(),
      surface: setup.env.surface,
    })
    const view = renderIn(setup, <NotchView ticker={null} />)
    const mode = () => view.container.querySelector('[data-notch-view]')!.getAttribute('data-mode')

    act(() => status.report(false))
    expect(mode()).toBe('push')
    expect(screen.getByText('Can’t save your sessions')).toBeTruthy()
    expect(screen.getByText('Ombrel will keep trying.')).toBeTruthy()
    // A further failure of the same outage shows nothing new and does not restart its time.
    act(() => vi.advanceTimersByTime(6000))
    act(() => status.report(false))

    act(() => end(status))
    expect(mode()).toBe('collapsed-idle')
    expect(screen.queryByText('Can’t save your sessions')).toBeNull()
  })

  it('shows while a write of the session waits to be tried again, with the database open', () => {
    const status = createStorageStatus()
    const notices = noticeFor(status)
    status.report(true)
    status.reportWrites(true)
    expect(notices.getState().active).toEqual(STORAGE_NOTICE)
    status.reportWrites(false)
    expect(notices.getState().active).toBeNull()
  })

  it('follows the pop-ups switch, but neither waits for the companions’ cooldown nor starts it', async () => {
    const off = createStorageStatus()
    const silenced = noticeFor(off, { pushesEnabled: '0' })
    await silenced.loadEnabled()
    off.report(false)
    expect(silenced.getState().active).toBeNull()

    const status = createStorageStatus()
    const notices = noticeFor(status)
    notices.show({ kind: 'app', title: 'Back to work?' })
    notices.dismiss()
    vi.advanceTimersByTime(30_000)
    status.report(false)
    expect(notices.getState().active).toEqual(STORAGE_NOTICE)
    // 60 s after the companion's notice, however recent the warning.
    vi.advanceTimersByTime(30_000)
    notices.show({ kind: 'app', title: 'Slack can wait' })
    expect(notices.getState().active?.title).toBe('Slack can wait')
  })
})

describe('the storage notice and the composer', () => {
  const render = () => {
    const status = createStorageStatus()
    const setup = createTestNotchEnvironment()
    const notices = noticeFor(status, {
      collapse: () => setup.env.surface.collapse(),
      expand: () => setup.env.surface.expand(),
      surface: setup.env.surface,
    })
    setup.env.notices = notices
    const view = renderIn(setup, <NotchView ticker={null} />)
    const mode = () => view.container.querySelector('[data-notch-view]')!.getAttribute('data-mode')
    const field = () => screen.getByPlaceholderText<HTMLInputElement>('What are you focusing on today?')
    const type = (text: string) => fireEvent.change(field(), { target: { value: text } })
    const openComposer = expandOverStorageNotice({ notices, surface: setup.env.surface })
    return { status, surface: setup.env.surface, mode, field, type, openComposer }
  }

  it('asked for while the notice shows, the composer opens in its place and keeps what is typed', () => {
    const s = render()
    act(() => s.status.report(false))
    act(() => vi.advanceTimersByTime(1000))
    expect(s.mode()).toBe('push')

    act(() => s.openComposer())
    expect(s.mode()).toBe('expanded-prepare')
    s.type('Write the report')
    // Past the notice's own 7 s, which would have collapsed the surface.
    act(() => vi.advanceTimersByTime(8000))
    act(() => s.status.report(false))
    expect([s.mode(), s.field().value]).toEqual(['expanded-prepare', 'Write the report'])
  })

  it('a failure while the composer is open waits for it to close, then shows', () => {
    const s = render()
    act(() => s.openComposer())
    s.type('Plan the week')
    act(() => s.status.report(false))
    act(() => vi.advanceTimersByTime(8000))
    expect([s.mode(), s.field().value]).toEqual(['expanded-prepare', 'Plan the week'])

    fireEvent.keyDown(window, { key: 'Escape' })
    act(() => vi.advanceTimersByTime(200))
    expect(s.mode()).toBe('push')
    expect(screen.getByText('Can’t save your sessions')).toBeTruthy()
  })

  it('a failure that is over before the composer closes shows nothing', () => {
    const s = render()
    act(() => s.openComposer())
    act(() => s.status.report(false))
    act(() => s.status.report(true))
    fireEvent.keyDown(window, { key: 'Escape' })
    act(() => vi.advanceTimersByTime(200))
    expect(s.mode()).toBe('collapsed-idle')
  })
})
