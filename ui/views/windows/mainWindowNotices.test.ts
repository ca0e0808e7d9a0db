// The notch window as the page composes it: the host's pushes and the focus guard reach its notice
// store, and the settings window's switches reach both without a restart.

import { afterEach, describe, expect, it, vi } from 'vitest'
import { createBroadcastingHost } from './testing/broadcastingHost'
import { composeSettingsWindow } from './settingsWindow'
import { composeMainWindow } from './mainWindow'

let stops: (() => void)[] = []
afterEach(() => {
  for (const stop of stops) stop()
  stops = []
})

async function setup() {
  const front = { name: 'Slack' }
  const { page } = createBroadcastingHost({
    frontmost_app: () => front.name,
    hide_frontmost_app: () => '',
    restart_to_update: () => null,
  })
  const mainTransport = page()
  const main = composeMainWindow({ transport: mainTransport, win: window, now: Date.now })
  stops.push(main.start())
  await mainTransport.completeRegistrations()
  const settingsTransport = page()
  const { settings } = composeSettingsWindow({ transport: settingsTransport, win: window, now: Date.now })
  settings.load()
  const sent = (cmd: string) => mainTransport.calls.filter((c) => c.cmd === cmd).length
  return { main, mainTransport, settings, front, sent }
}

const update = { kind: 'update', title: 'Ombrel 1.3 is ready', body: '', version: '1.3.0' }

describe('the notch window’s notices', () => {
  it('shows a pushed update, and none once pop-ups are switched off in settings', async () => {
    const s = await setup()
    s.mainTransport.emit('push:show', update)
    expect(s.main.notch.notices.getState().active).toEqual(update)
    s.main.notch.notices.dismiss()

    s.settings.setPushesEnabled(false)
    await vi.waitFor(() => expect(s.main.notch.notices.getState()).toMatchObject({ enabled: false }))
    s.mainTransport.emit('push:show', update)
    expect(s.main.notch.notices.getState().active).toBeNull()
  })

  it('the guard hides an application listed in settings and shows its notice in a running session', async () => {
    const s = await setup()
    s.settings.setHardBlock(true)
    s.settings.setBlockedAppsText('slack')
    s.main.notch.timer.start('Write', 25)
    await vi.waitFor(() => expect(s.sent('hide_frontmost_app')).toBeGreaterThan(0), { timeout: 4000 })
    expect(s.main.notch.notices.getState().active).toMatchObject({
      kind: 'app',
      title: 'Not now',
      body: 'Slack is blocked while you focus.',
    })
  })
})
