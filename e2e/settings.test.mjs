// The settings and statistics windows through the real binary: what a change in Settings does to
// the rest of the program, and the two files it writes (the export and the autostart entry).
import assert from 'node:assert/strict'
import { existsSync, readdirSync, readFileSync } from 'node:fs'
import { join } from 'node:path'
import { describe, it } from 'node:test'
import { By } from 'selenium-webdriver'
import { useApp } from './harness/fixture.mjs'
import { hostValue } from './harness/page.mjs'
import { waitFor } from './harness/procs.mjs'
import { screenshot, shotsFolder, twoFrames } from './harness/screen.mjs'
import { appBinary } from './harness/stage.mjs'
import { findWindow } from './harness/x11.mjs'

const app = useApp()
const shots = shotsFolder()

const byXpath = (xpath) => app.webdriver.findElement(By.xpath(xpath))
const inGroup = (group, label) =>
  byXpath(`//*[@role="group"][@aria-label="${group}"]//button[normalize-space()="${label}"]`)

/** Opens the window of `kind` and switches the driver to its page; resolves with its handle. */
async function openWindow(kind, title) {
  const { webdriver, appPid } = app
  const known = await webdriver.getAllWindowHandles()
  assert.equal(await hostValue(webdriver, 'open_secondary', { kind }), null)
  await findWindow(app.stage.display, appPid, title)
  const handle = await waitFor(
    async () => (await webdriver.getAllWindowHandles()).find((h) => !known.includes(h)),
    { timeoutMs: 10000, what: `the ${kind} page to reach the driver` },
  )
  await webdriver.switchTo().window(handle)
  await waitFor(
    () => webdriver.executeScript(`return document.querySelector('h1')?.textContent === '${title}'`),
    {
      timeoutMs: 15000,
      what: `the ${kind} view`,
    },
  )
  return handle
}

async function closeWindow(main) {
  await app.webdriver.close()
  await app.webdriver.switchTo().window(main)
}

// What a person sees of the window now: its page has drawn what the driver just read.
async function shoot(name) {
  await twoFrames(app.webdriver)
  await screenshot(app.stage.display, join(shots, `${name}.png`))
}

const pressed = async (element) => (await element.getAttribute('aria-pressed')) === 'true'

describe('settings and statistics windows', () => {
  it('a choice made in Settings reaches the notch and a newly opened statistics window', async () => {
    const { webdriver } = app
    const main = await webdriver.getWindowHandle()
    await openWindow('settings', 'Settings')
    await waitFor(() => pressed(inGroup('Daily goal', '2h')), { what: 'the stored goal to load' }).catch(
      async (error) => {
        const html = await webdriver.executeScript('return document.body.innerHTML.slice(0, 3000)')
        throw new Error(`${error.message} ${html}`, { cause: error })
      },
    )
    await shoot('settings-window')

    await inGroup('Ambient', 'Rain').click()
    await inGroup('Daily goal', '3h').click()
    await waitFor(() => pressed(inGroup('Daily goal', '3h')), { what: 'the goal pill to follow' })
    await closeWindow(main)

    // The notch's composer offers the new ambient without a restart.
    await hostValue(webdriver, 'shell:emit', { event: 'tray:command', payload: 'start' })
    await waitFor(async () => pressed(byXpath('//button[@aria-label="Rain"]')), {
      what: 'the composer to offer Rain',
    })

    await openWindow('statistics', 'Statistics')
    await waitFor(async () => (await byXpath('//*[@data-goal]').getText()) === 'of 3h today', {
      what: 'the statistics window to show the new goal',
    })
    await shoot('statistics-window')
    await closeWindow(main)
  })

  it('Export… writes the export document to Downloads; the login switch writes and removes the autostart entry', async () => {
    const { webdriver } = app
    const { dirs } = app.stage
    const main = await webdriver.getWindowHandle()
    await openWindow('settings', 'Settings')

    await byXpath('//button[normalize-space()="Export…"]').click()
    const downloads = join(dirs.home, 'Downloads')
    const file = await waitFor(
      () =>
        existsSync(downloads) &&
        readdirSync(downloads).find((name) => /^ombrel-export-\d{4}-\d\d-\d\d\.json$/.test(name)),
      { what: 'the export file' },
    )
    const exported = JSON.parse(readFileSync(join(downloads, file), 'utf8'))
    assert.deepEqual(Object.keys(exported).sort(), ['exportedAt', 'sessions', 'settings', 'tasks'])
    assert.ok(exported.settings.some((row) => row.key === 'dailyGoalMinutes' && row.value === '180'))
    await waitFor(async () => (await byXpath('//button[normalize-space()="Saved to Downloads"]')) !== null, {
      what: 'the confirmation',
    })

    const entry = join(dirs.config, 'autostart', 'ombrel.desktop')
    const toggle = byXpath('//*[@role="switch"][@aria-label="Launch at login"]')
    assert.equal(existsSync(entry), false)
    await toggle.click()
    await waitFor(() => existsSync(entry), { what: 'the autostart entry' })
    assert.match(
      readFileSync(entry, 'utf8'),
      new RegExp(`^Exec=.*${appBinary().replace(/[.*+?^${}()|[\]\\]/g, '\\$&')}`, 'm'),
    )
    await waitFor(async () => (await toggle.getAttribute('aria-checked')) === 'true', {
      what: 'the switch on',
    })
    await toggle.click()
    await waitFor(() => !existsSync(entry), { what: 'the autostart entry to go' })
    await closeWindow(main)
  })
})
