// The focus guard against a real window brought to the front during a session: with hard block off
// the notch calls the user back and leaves the window alone; with it on the window is hidden. Beneath
// it, the host names the application in front by its desktop entry and hides its windows, never ours.
import assert from 'node:assert/strict'
import { mkdirSync, writeFileSync } from 'node:fs'
import { join } from 'node:path'
import { it } from 'node:test'
import { setTimeout as sleep } from 'node:timers/promises'
import { xrun } from './harness/display.mjs'
import { inPage, waitForMainTimer } from './harness/database.mjs'
import { useApp } from './harness/fixture.mjs'
import { hostValue } from './harness/page.mjs'
import { waitFor } from './harness/procs.mjs'
import { activeWindow, findWindow, openHelperWindow, waitForActive } from './harness/x11.mjs'

const app = useApp()

const wmState = async (display, id) =>
  (await xrun(display, 'xprop', ['-id', String(id), 'WM_STATE'])).match(/window state: (\w+)/)?.[1]

/** Gives the stage's user a desktop entry naming the application whose windows have `wmClass`. */
function installApplication(dirs, file, name, wmClass) {
  const applications = join(dirs.data, 'applications')
  mkdirSync(applications, { recursive: true })
  writeFileSync(
    join(applications, file),
    `[Desktop Entry]\nType=Application\nName=${name}\nExec=true\nStartupWMClass=${wmClass}\n`,
  )
}

const noticeShown = (webdriver) =>
  webdriver.executeScript(`
    const card = document.querySelector('[data-notice]')
    const mode = document.querySelector('[data-notch-view]')?.getAttribute('data-mode')
    return card && { mode, kind: card.getAttribute('data-notice'), text: card.textContent }
  `)

it('calls the user back from a listed application, and with hard block on hides it', async () => {
  const { webdriver } = app
  const { display, dirs } = app.stage
  installApplication(dirs, 'ombrel-e2e-chat.desktop', 'Probe Chat', 'OmbrelChat')
  await waitForMainTimer(webdriver)
  await inPage(webdriver, "await bridge.db.setSetting('blockedApps', 'Slack, probe chat')")
  await inPage(webdriver, 'window.__ombrelTimer.start("Write", 25)')

  const chat = await openHelperWindow(app.stage, {
    x: 40,
    y: 600,
    width: 100,
    height: 100,
    wmClass: 'OmbrelChat',
  })
  await xrun(display, 'xdotool', ['windowactivate', '--sync', String(chat.id)])
  await waitFor(async () => (await activeWindow(display)) === chat.id, {
    timeoutMs: 5000,
    what: 'the chat window in front',
  })

  const notice = await waitFor(() => noticeShown(webdriver), {
    timeoutMs: 10000,
    what: 'the guard’s notice in the notch',
  })
  assert.equal(notice.mode, 'push')
  assert.equal(notice.kind, 'app')
  assert.match(notice.text, /Back to work\?Probe Chat can wait — you're focusing\.Back to focus/)
  assert.equal(await wmState(display, chat.id), 'Normal')

  await inPage(webdriver, "await bridge.db.setSetting('hardBlock', '1')")
  const switched = Date.now()
  await waitFor(async () => (await wmState(display, chat.id)) === 'Iconic', {
    timeoutMs: 2000,
    what: 'the chat window iconified within two seconds',
  })
  assert.ok(Date.now() - switched <= 2500, `hidden after ${Date.now() - switched} ms`)
})

it('tells the page each time another window becomes active, and not when the same one is announced again', async () => {
  const { webdriver } = app
  const { display } = app.stage
  await webdriver.executeScript(`
    const shell = window.__ombrelShell;
    const deliver = shell.emit.bind(shell);
    window.__e2eFronts = 0;
    shell.emit = (name, payload) => {
      if (name === 'frontmost:changed') window.__e2eFronts += 1;
      return deliver(name, payload);
    };
  `)
  const fronts = () => webdriver.executeScript('return window.__e2eFronts')
  const one = await openHelperWindow(app.stage, { x: 40, y: 700, width: 80, height: 80 })
  const two = await openHelperWindow(app.stage, { x: 140, y: 700, width: 80, height: 80 })
  let seen = 0
  for (const window of [one, two, one]) {
    const before = await fronts()
    await xrun(display, 'xdotool', ['windowactivate', '--sync', String(window.id)])
    await waitForActive(display, window.id, `window ${window.id} in front`)
    seen = await waitFor(async () => (await fronts()) > before && fronts(), {
      timeoutMs: 5000,
      what: `the page told of window ${window.id} coming to the front`,
    })
  }
  await xrun(display, 'xdotool', ['windowactivate', '--sync', String(one.id)])
  await sleep(500)
  assert.equal(await fronts(), seen)
})

it('names the application in front by its desktop entry and hides its windows, but never ours', async () => {
  const { webdriver, appPid } = app
  const { display, dirs } = app.stage
  installApplication(dirs, 'ombrel-e2e-writer.desktop', 'Probe Writer', 'OmbrelProbe')
  const writer = await openHelperWindow(app.stage, {
    x: 40,
    y: 600,
    width: 100,
    height: 100,
    wmClass: 'OmbrelProbe',
  })
  const second = await openHelperWindow(app.stage, {
    x: 200,
    y: 600,
    width: 100,
    height: 100,
    wmClass: 'OmbrelProbe',
  })
  const bystander = await openHelperWindow(app.stage, { x: 360, y: 600, width: 100, height: 100 })
  await xrun(display, 'xdotool', ['windowactivate', '--sync', String(writer.id)])
  await waitForActive(display, writer.id, 'the writer to be active')

  assert.equal(await hostValue(webdriver, 'frontmost_app'), 'Probe Writer')
  assert.equal(await hostValue(webdriver, 'hide_frontmost_app'), 'Probe Writer')
  for (const id of [writer.id, second.id]) {
    await waitFor(async () => (await wmState(display, id)) === 'Iconic', {
      timeoutMs: 5000,
      what: `window ${id} iconified`,
    })
  }
  assert.equal(await wmState(display, bystander.id), 'Normal')
  assert.notEqual(await hostValue(webdriver, 'frontmost_app'), 'Probe Writer')

  // With one of our own windows in front there is nothing to name and nothing to hide.
  assert.equal(await hostValue(webdriver, 'open_secondary', { kind: 'settings' }), null)
  const settings = await findWindow(display, appPid, 'Settings')
  await waitForActive(display, settings, 'the settings window to be active')
  assert.equal(await hostValue(webdriver, 'frontmost_app'), '')
  assert.equal(await hostValue(webdriver, 'hide_frontmost_app'), '')
  assert.equal(await wmState(display, settings), 'Normal')
})
