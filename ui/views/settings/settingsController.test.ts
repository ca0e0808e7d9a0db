import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import {
  createSettingsController,
  loginErrors,
  initialSettingsState,
  type SettingsState,
} from './settingsController'
import { exportDocument, fakeSettings } from './testing/testSettings'

beforeEach(() => vi.useFakeTimers())
afterEach(() => vi.useRealTimers())

// Lets every answered promise land.
const settle = () => vi.advanceTimersByTimeAsync(0)

async function loaded(options: Parameters<typeof fakeSettings>[0] = {}) {
  const fake = fakeSettings(options)
  fake.controller.load()
  await settle()
  return fake
}

describe('settings loading', () => {
  // stored key and text, the state member it sets, the value shown
  const cases: [string, string, keyof SettingsState, unknown][] = [
    ['dailyGoalMinutes', '90', 'dailyGoalMinutes', 90],
    ['dailyGoalMinutes', '0', 'dailyGoalMinutes', 120],
    ['dailyGoalMinutes', 'two hours', 'dailyGoalMinutes', 120],
    ['ambientSound', 'ocean', 'ambient', 'ocean'],
    ['ambientSound', 'thunder', 'ambient', 'none'],
    ['soundVolume', '0.37', 'volume', 0.37],
    ['soundVolume', '0', 'volume', 0],
    ['soundVolume', '1.5', 'volume', 0.8],
    ['soundVolume', '', 'volume', 0.8],
    ['chimesEnabled', '0', 'chimesEnabled', false],
    ['chimesEnabled', 'true', 'chimesEnabled', false],
    ['chimesEnabled', '1', 'chimesEnabled', true],
    ['pushesEnabled', '0', 'pushesEnabled', false],
    ['pushesEnabled', '1', 'pushesEnabled', true],
    ['blockedApps', ' Slack, Mail ', 'blockedAppsText', ' Slack, Mail '],
    ['hardBlock', '1', 'hardBlock', true],
    ['hardBlock', 'yes', 'hardBlock', false],
    ['notchWidth', '204', 'widthOverride', 204],
    ['notchWidth', 'wide', 'widthOverride', null],
    ['notchHeight', '30', 'heightOverride', 30],
  ]
  it.each(cases)('%s = %j shows %s %j', async (key, text, field, shown) => {
    const { controller } = await loaded({ stored: { [key]: text } })
    expect(controller.getState()[field]).toEqual(shown)
  })

  it('shows the fallbacks, the measured geometry and the login item when nothing is stored', async () => {
    const { controller } = await loaded({ geometry: { menuBarHeight: 30, notchWidth: 185 }, loginItem: true })
    expect(controller.getState()).toEqual({
      ...initialSettingsState,
      measured: { menuBarHeight: 30, notchWidth: 185 },
      launchAtLogin: true,
    })
  })

  it('keeps the initial value of every read that fails, and loads only once', async () => {
    const keys = ['dailyGoalMinutes', 'ambientSound', 'soundVolume', 'pushesEnabled', 'notchWidth']
    const stored = {
      dailyGoalMinutes: '60',
      ambientSound: 'rain',
      soundVolume: '0.2',
      pushesEnabled: '0',
      notchWidth: '200',
    }
    const { controller, deps } = await loaded({ stored, failing: [...keys, 'geometry', 'login'] })
    expect(controller.getState()).toEqual(initialSettingsState)

    const reads = vi.spyOn(deps, 'getSetting')
    controller.load()
    expect(reads).not.toHaveBeenCalled()
  })

  it('keeps a value the user changed before its read answered', async () => {
    const fake = fakeSettings({ stored: { hardBlock: '0', dailyGoalMinutes: '240' } })
    fake.controller.load()
    fake.controller.setHardBlock(true)
    await settle()
    expect(fake.controller.getState()).toMatchObject({ hardBlock: true, dailyGoalMinutes: 240 })
  })
})

describe('settings writes', () => {
  type Controller = ReturnType<typeof fakeSettings>['controller']
  // action, what it writes, what it asks the host
  const cases: [string, (c: Controller) => void, [string, string | null][], string[]][] = [
    ['goal 1h', (c) => c.setDailyGoal(60), [['dailyGoalMinutes', '60']], []],
    ['goal 4h', (c) => c.setDailyGoal(240), [['dailyGoalMinutes', '240']], []],
    ['ambient fire', (c) => c.setAmbient('fire'), [['ambientSound', 'fire']], []],
    ['chimes off', (c) => c.setChimesEnabled(false), [['chimesEnabled', '0']], []],
    ['pop-ups on', (c) => c.setPushesEnabled(true), [['pushesEnabled', '1']], []],
    ['hard block on', (c) => c.setHardBlock(true), [['hardBlock', '1']], []],
    ['launch at login on', (c) => c.setLaunchAtLogin(true), [], ['setLoginItem true']],
    ['launch at login off', (c) => c.setLaunchAtLogin(false), [], ['setLoginItem false']],
  ]
  it.each(cases)('%s', async (_, act, writes, host) => {
    const fake = await loaded()
    act(fake.controller)
    expect(fake.writes).toEqual(writes)
    expect(fake.host).toEqual(host)
  })

  it('a stored goal of 90 selects no pill until 1h is pressed', async () => {
    const { controller, writes } = await loaded({ stored: { dailyGoalMinutes: '90' } })
    expect(controller.getState().dailyGoalMinutes).toBe(90)
    controller.setDailyGoal(60)
    expect(controller.getState().dailyGoalMinutes).toBe(60)
    expect(writes).toEqual([['dailyGoalMinutes', '60']])
  })

  it('shows the volume at once and writes only the last value, 120 ms after the movement stops', async () => {
    const { controller, writes } = await loaded()
    controller.setVolumePercent(10)
    await vi.advanceTimersByTimeAsync(100)
    controller.setVolumePercent(37)
    expect(controller.getState().volume).toBe(0.37)
    await vi.advanceTimersByTimeAsync(119)
    expect(writes).toEqual([])
    await vi.advanceTimersByTimeAsync(1)
    expect(writes).toEqual([['soundVolume', '0.37']])
  })

  it.each([
    ['  Slack , Mail  ', ['Slack , Mail']],
    ['   ', [null]],
    ['', [null]],
  ])('writes the apps text %j trimmed 300 ms after typing stops', async (text, written) => {
    const { controller, writes } = await loaded()
    controller.setBlockedAppsText(text)
    expect(controller.getState().blockedAppsText).toBe(text)
    await vi.advanceTimersByTimeAsync(299)
    expect(writes).toEqual([])
    await vi.advanceTimersByTimeAsync(1)
    expect(writes).toEqual(written.map((value) => ['blockedApps', value]))
  })

  it('typing a list and clearing it within 300 ms writes nothing in between, then deletes the key', async () => {
    const { controller, writes, stored } = await loaded({ stored: { blockedApps: 'Mail' } })
    for (const text of ['S', 'Sl', 'Slack', 'Slack,', '']) {
      controller.setBlockedAppsText(text)
      await vi.advanceTimersByTimeAsync(50)
    }
    expect(writes).toEqual([])
    await vi.advanceTimersByTimeAsync(250)
    expect(writes).toEqual([['blockedApps', null]])
    expect(stored.has('blockedApps')).toBe(false)
  })

  // measured width and height, stored overrides, the presses, the shown sizes after them, the writes
  const steps: [
    string,
    Record<string, string>,
    ['notchWidth' | 'notchHeight', -1 | 1][],
    [number, number],
    string[],
  ][] = [
    ['minus on a measured 185', {}, [['notchWidth', -1]], [181, 32], ['notchWidth 181']],
    ['plus on a measured height', {}, [['notchHeight', 1]], [185, 33], ['notchHeight 33']],
    ['minus stops at 120', { notchWidth: '122' }, [['notchWidth', -1]], [120, 32], ['notchWidth 120']],
    ['plus stops at 300', { notchWidth: '298' }, [['notchWidth', 1]], [300, 32], ['notchWidth 300']],
    ['height minus stops at 24', { notchHeight: '24' }, [['notchHeight', -1]], [185, 24], ['notchHeight 24']],
    ['height plus stops at 64', { notchHeight: '64' }, [['notchHeight', 1]], [185, 64], ['notchHeight 64']],
  ]
  it.each(steps)('stepper: %s', async (_, stored, presses, shown, written) => {
    const { controller, writes } = await loaded({ stored, geometry: { menuBarHeight: 32, notchWidth: 185 } })
    for (const [key, direction] of presses) controller.step(key, direction)
    const s = controller.getState()
    expect([s.widthOverride ?? s.measured.notchWidth, s.heightOverride ?? s.measured.menuBarHeight]).toEqual(
      shown,
    )
    expect(writes.map(([key, value]) => `${key} ${value}`)).toEqual(written)
  })

  it('reset deletes both keys even when only one override existed', async () => {
    const { controller, writes, stored } = await loaded({ stored: { notchWidth: '200' } })
    expect(controller.getState().widthOverride).toBe(200)
    controller.resetSize()
    expect(controller.getState()).toMatchObject({ widthOverride: null, heightOverride: null })
    expect(writes).toEqual([
      ['notchWidth', null],
      ['notchHeight', null],
    ])
    expect(stored.size).toBe(0)
  })

  it('a failed write keeps the value the user chose', async () => {
    const fake = fakeSettings()
    fake.deps.setSetting = () => Promise.reject(new Error('disk full'))
    const controller = createSettingsController(fake.deps)
    controller.setHardBlock(true)
    await settle()
    expect(controller.getState()).toMatchObject({ hardBlock: true })
  })

  // case, the entry there before, which requests fail, the switch pressed to, then: switch, error
  const login: [string, boolean, string[], boolean, boolean, string | null][] = [
    ['turning on fails: the switch is off again', false, ['setLogin'], true, false, loginErrors.on],
    ['turning off fails: the switch is on again', true, ['setLogin'], false, true, loginErrors.off],
    ['turning on fails and the entry cannot be read', false, ['login'], true, false, loginErrors.on],
    ['turning on works', false, [], true, true, null],
  ]
  it.each(login)('launch at login, %s', async (_case, before, failing, pressed, shown, error) => {
    const { controller } = fakeSettings({ loginItem: before, failing })
    controller.setLaunchAtLogin(pressed)
    expect(controller.getState()).toMatchObject({ launchAtLogin: pressed, loginError: null })
    await settle()
    expect(controller.getState()).toMatchObject({ launchAtLogin: shown, loginError: error })
  })

  it('a later press clears the error, and an older failure does not overrule it', async () => {
    const fake = fakeSettings({ failing: ['setLogin'] })
    const requests: ((ok: boolean) => void)[] = []
    fake.deps.setLoginItem = () =>
      new Promise<void>((resolve, reject) =>
        requests.push((ok) => (ok ? resolve() : reject(new Error('no')))),
      )
    const controller = createSettingsController(fake.deps)
    controller.setLaunchAtLogin(true)
    controller.setLaunchAtLogin(false)
    requests[1]!(true)
    requests[0]!(false)
    await settle()
    expect(controller.getState()).toMatchObject({ launchAtLogin: false, loginError: null })
  })
})

describe('settings export', () => {
  const originalTz = process.env.TZ
  afterEach(() => {
    process.env.TZ = originalTz
  })

  it('names the file by the UTC date: 00:30 on 15 December two hours ahead of UTC is 2026-12-14', async () => {
    process.env.TZ = 'Etc/GMT-2' // POSIX sign: two hours ahead of UTC
    const now = Date.UTC(2026, 11, 14, 22, 30)
    expect([new Date(now).getDate(), new Date(now).getHours()]).toEqual([15, 0])

    const { controller, host } = await loaded({ now })
    await controller.exportData()
    expect(host).toEqual([
      `exportData ombrel-export-2026-12-14.json ${JSON.stringify(exportDocument, null, 2)}`,
    ])
  })

  it('shows the confirmation for 2.5 s after the host confirms; a second export starts the 2.5 s again', async () => {
    const { controller } = await loaded()
    await controller.exportData()
    expect(controller.getState().exportConfirmed).toBe(true)
    await vi.advanceTimersByTimeAsync(2000)
    await controller.exportData()
    await vi.advanceTimersByTimeAsync(2499)
    expect(controller.getState().exportConfirmed).toBe(true)
    await vi.advanceTimersByTimeAsync(1)
    expect(controller.getState().exportConfirmed).toBe(false)
  })

  it.each([['exportAll'], ['exportData']])('shows nothing when %s fails', async (failing) => {
    const { controller, host } = await loaded({ failing: [failing] })
    await controller.exportData()
    expect(controller.getState().exportConfirmed).toBe(false)
    expect(host.length).toBe(failing === 'exportAll' ? 0 : 1)
  })
})
