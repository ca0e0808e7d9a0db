// A change made in the settings window reaches the notch window without a restart: both windows
// composed as the page composes them, over one host that keeps one database and broadcasts every
// "shell:emit" to both pages.

import { afterEach, describe, expect, it, vi } from 'vitest'
import { createBroadcastingHost } from './testing/broadcastingHost'
import { composeMainWindow } from './mainWindow'
import { composeSettingsWindow } from './settingsWindow'

let stops: (() => void)[] = []
afterEach(() => {
  for (const stop of stops) stop()
  stops = []
})

describe('a change made in settings', () => {
  it('is heard and seen in the notch window at once', async () => {
    const host = createBroadcastingHost()
    const mainTransport = host.page()
    const main = composeMainWindow({ transport: mainTransport, win: window, now: Date.now })
    stops.push(main.start(), main.notch.geometry.start())
    await mainTransport.completeRegistrations()

    const settingsTransport = host.page()
    const { settings } = composeSettingsWindow({ transport: settingsTransport, win: window, now: Date.now })
    settings.load()
    await vi.waitFor(() => expect(settings.getState().measured.notchWidth).toBe(185))

    settings.setAmbient('rain')
    settings.setVolumePercent(37)
    settings.setChimesEnabled(false)
    settings.step('notchWidth', -1)
    settings.step('notchHeight', 1)

    await vi.waitFor(() => {
      expect(main.notch.sound.getState()).toEqual({ ambient: 'rain', volume: 0.37, chimesEnabled: false })
      expect(main.notch.geometry.getState()).toMatchObject({ notchWidth: 181, menuBarHeight: 33 })
    })

    settings.resetSize()
    await vi.waitFor(() =>
      expect(main.notch.geometry.getState()).toMatchObject({ notchWidth: 185, menuBarHeight: 32 }),
    )
  })
})
