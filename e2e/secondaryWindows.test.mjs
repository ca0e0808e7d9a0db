// The settings and statistics windows through the real binary, as the window manager and a person see
// them: one window of each kind, its own frame, what a change in Settings does to the rest of the
// program, and the two files it writes (the export and the autostart entry).
import assert from 'node:assert/strict'
import { execFile } from 'node:child_process'
import { existsSync, readdirSync, readFileSync, statSync } from 'node:fs'
import { dirname, join } from 'node:path'
import { describe, it } from 'node:test'
import { promisify } from 'node:util'
import { By } from 'selenium-webdriver'
import { SCREEN, xrun } from './harness/display.mjs'
import { useApp } from './harness/fixture.mjs'
import { hostCall, hostValue } from './harness/page.mjs'
import { processTree, waitFor } from './harness/procs.mjs'
import { pixelAt, screenshot, shotsFolder, twoFrames } from './harness/screen.mjs'
import { appBinary } from './harness/stage.mjs'
import {
  findWindow,
  managedWindows,
  openHelperWindow,
  waitForActive,
  watchWindowMoves,
  windowGeometry,
  windowIcons,
  windowsTitled,
} from './harness/x11.mjs'

const app = useApp()
const shots = shotsFolder()

const webProcesses = (pid) => processTree(pid).filter((p) => p.comm.startsWith('WebKitWebProces')).length

const byXpath = (xpath) => app.webdriver.findElement(By.xpath(xpath))
const inGroup = (group, label) =>
  byXpath(`//*[@role="radiogroup"][@aria-label="${group}"]//button[normalize-space()="${label}"]`)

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

const pressed = async (element) => (await element.getAttribute('aria-checked')) === 'true'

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

it('keeps one statistics window of 520 × 460 however often it is asked for, and opens a fresh one once it is closed', async () => {
  const { webdriver, appPid } = app
  const { display } = app.stage
  const main = await webdriver.getWindowHandle()
  const processesBefore = webProcesses(appPid)

  assert.equal(await hostValue(webdriver, 'open_secondary', { kind: 'statistics' }), null)
  const first = await findWindow(display, appPid, 'Statistics')
  const placed = await windowGeometry(display, first)
  assert.deepEqual(
    { width: placed.width, height: placed.height, mapped: placed.mapped },
    {
      width: 520,
      height: 460,
      mapped: true,
    },
  )
  // Centred; the window draws its own frame, so the manager adds no title bar above it.
  assert.ok(Math.abs(placed.x - (SCREEN.width - 520) / 2) <= 2, `x ${placed.x}`)
  assert.ok(Math.abs(placed.y - (SCREEN.height - 460) / 2) <= 2, `y ${placed.y}`)
  // The manager offers neither resizing nor maximising; the window asks for moving and closing only
  // (Motif functions 0x24), which is what takes minimise away where the manager honours it, and for no
  // decoration of the manager's (0x0).
  const properties = await xrun(display, 'xprop', [
    '-id',
    String(first),
    '_NET_WM_ALLOWED_ACTIONS',
    '_MOTIF_WM_HINTS',
  ])
  assert.match(properties, /_NET_WM_ACTION_CLOSE/)
  assert.doesNotMatch(properties, /MAXIMIZE|RESIZE/)
  assert.match(properties, /_MOTIF_WM_HINTS\(_MOTIF_WM_HINTS\) = 0x3, 0x24, 0x0,/)

  // Asked for again while another window is in front: the same window comes to the front.
  const other = await openHelperWindow(app.stage, { x: 40, y: 600, width: 100, height: 100 })
  await xrun(display, 'xdotool', ['windowactivate', '--sync', String(other.id)])
  assert.equal(await hostValue(webdriver, 'open_secondary', { kind: 'statistics' }), null)
  await waitForActive(display, first, 'the statistics window to be active again')
  assert.deepEqual(await windowsTitled(display, appPid, 'Statistics'), [first])

  // Its page shows the statistics view, and closing it leaves the program running.
  const statistics = await waitFor(
    async () => {
      const handles = await webdriver.getAllWindowHandles()
      return handles.length === 2 && handles.find((handle) => handle !== main)
    },
    { timeoutMs: 10000, what: 'the statistics page to reach the driver' },
  )
  await webdriver.switchTo().window(statistics)
  await waitFor(
    () => webdriver.executeScript(`return document.querySelector('h1')?.textContent === 'Statistics'`),
    {
      timeoutMs: 15000,
      what: 'the statistics view',
    },
  )
  assert.equal(webProcesses(appPid), processesBefore, 'the window shares the main web process')
  await webdriver.close()
  await webdriver.switchTo().window(main)
  await waitFor(async () => (await windowsTitled(display, appPid, 'Statistics')).length === 0, {
    what: 'the closed statistics window to be destroyed',
  })

  assert.equal(await hostValue(webdriver, 'open_secondary', { kind: 'statistics' }), null)
  const second = await findWindow(display, appPid, 'Statistics')
  assert.notEqual(second, first)
  const reopened = await windowGeometry(display, second)
  assert.deepEqual([reopened.width, reopened.height, reopened.mapped], [520, 460, true])
})

it('gives every window the application icon, in the sizes task managers pick from', async () => {
  const { webdriver, appPid } = app
  const { display } = app.stage
  for (const [kind, title] of [
    ['settings', 'Settings'],
    ['statistics', 'Statistics'],
  ]) {
    assert.equal(await hostValue(webdriver, 'open_secondary', { kind }), null)
    await findWindow(display, appPid, title)
  }
  // The 48-pixel icon the build draws for installing: run from the build tree, no theme has it.
  const png = join(dirname(appBinary()), '..', 'packaging', 'icons', '48x48', 'apps', 'com.ombrel.app.png')
  const { stdout: drawn } = await promisify(execFile)('convert', [png, '-depth', '8', 'rgba:-'], {
    encoding: 'buffer',
  })
  const windows = await managedWindows(display, appPid)
  assert.equal(windows.length, 3, 'the notch, Settings and Statistics')
  for (const id of windows) {
    const icons = await windowIcons(display, id)
    assert.deepEqual(
      icons.map((icon) => `${icon.width}x${icon.height}`),
      ['16x16', '24x24', '32x32', '48x48', '128x128'],
      `window ${id}`,
    )
    assert.ok(icons[3].rgba.equals(drawn), `window ${id}: its 48-pixel icon is the application's`)
  }
})

it('exports into ~/Downloads, made for the purpose where the user has no Downloads entry', async () => {
  const { webdriver } = app
  const { dirs } = app.stage
  const written = join(dirs.home, 'Downloads', 'a_b_c.json')
  assert.equal(
    await hostValue(webdriver, 'export_data', { filename: 'a/b\\c.json', json: '{"ü":1}' }),
    written,
  )
  assert.equal(readFileSync(written, 'utf8'), '{"ü":1}')
  // The app inherits this process's umask.
  assert.equal(statSync(written).mode & 0o777, 0o666 & ~process.umask())
  const refused = await hostCall(webdriver, 'export_data', { filename: '..', json: '{}' })
  assert.deepEqual([refused.ok, refused.error], [false, 'write failed: Is a directory'])
})

it('draws its own frame: the header moves the window, its close button closes it, and one destroyed from outside opens again', async () => {
  // The close button floats over the header's right end.
  const closeByButton = async (at) => {
    await xrun(app.stage.display, 'xdotool', [
      'mousemove',
      '--sync',
      String(at.x + at.width - 22),
      String(at.y + 22),
      'click',
      '1',
    ])
    await waitFor(async () => (await windowsTitled(app.stage.display, app.appPid, 'Settings')).length === 0, {
      what: 'the close button to close the settings window',
    })
  }
  const { webdriver, appPid } = app
  const { display } = app.stage
  const kinds = [
    { kind: 'settings', title: 'Settings', width: 480 },
    { kind: 'statistics', title: 'Statistics', width: 520 },
  ]
  const opened = {}
  for (const { kind, title, width } of kinds) {
    assert.equal(await hostValue(webdriver, 'open_secondary', { kind }), null)
    const id = await findWindow(display, appPid, title)
    await waitForActive(display, id, `the ${kind} window to be active`)
    const placed = await windowGeometry(display, id)
    // The manager draws no frame and no title bar around it; its top is the page's own dark header.
    assert.match(await xrun(display, 'xprop', ['-id', String(id), '_NET_FRAME_EXTENTS']), /= 0, 0, 0, 0/)
    const shot = await waitFor(
      async () => {
        const path = await screenshot(display, join(app.stage.root, `${kind}.png`))
        const [r, g, b] = await pixelAt(path, placed.x + 40, placed.y + 8)
        return r < 24 && g < 24 && b < 24 && path
      },
      { timeoutMs: 10000, intervalMs: 300, what: `the ${kind} window's header drawn at its very top` },
    )
    assert.ok(shot)

    // Pressed on the header and dragged, the window follows the pointer. The move starts where the pointer
    // is when the host's request reaches the window manager, which takes the keyboard then: from that event
    // on, each step of the pointer moves the window by exactly that step.
    const moves = await watchWindowMoves(app.stage, id)
    await xrun(display, 'xdotool', ['mousemove', '--sync', String(placed.x + 100), String(placed.y + 22)])
    const begun = moves.next((seen) => seen.grab === true, `the start of the ${kind} window's move`)
    await xrun(display, 'xdotool', ['mousedown', '1'])
    let moved
    try {
      await begun
      let at = moves.at
      for (const [dx, dy] of [
        [20, 16],
        [30, 20],
      ]) {
        const from = at
        const followed = moves.next(
          (seen) => seen.at?.x === from.x + dx && seen.at?.y === from.y + dy,
          `the ${kind} window to follow the pointer by ${dx},${dy} from ${from.x},${from.y}`,
        )
        await xrun(display, 'xdotool', ['mousemove_relative', '--sync', '--', String(dx), String(dy)])
        ;({ at } = await followed)
      }
      moved = await windowGeometry(display, id)
      assert.deepEqual([moved.x, moved.y], [at.x, at.y])
    } finally {
      await xrun(display, 'xdotool', ['mouseup', '1'])
      await moves.stop()
    }
    assert.equal(moved.width, width)
    opened[kind] = { id, at: moved }
    if (kind === 'settings') await closeByButton(moved)
  }

  // Another X client destroys both windows back to back, again and again, at times while the program is
  // stopped, so that it reads both destructions at once: the program lives on, says nothing of it, and
  // opens new ones on request.
  // What the program prints from now on (it prints to the driver's standard error).
  const printed = []
  const collect = (chunk) => printed.push(chunk)
  app.app.driverProcess.stderr.on('data', collect)
  let statistics = opened.statistics.id
  for (const stopped of [false, false, true, false, true]) {
    assert.equal(await hostValue(webdriver, 'open_secondary', { kind: 'settings' }), null)
    assert.equal(await hostValue(webdriver, 'open_secondary', { kind: 'statistics' }), null)
    const settings = await findWindow(display, appPid, 'Settings')
    statistics = await findWindow(display, appPid, 'Statistics')
    const closes = `xdotool windowclose ${settings}; xdotool windowclose ${statistics}`
    await xrun(display, 'sh', [
      '-c',
      stopped ? `kill -STOP ${appPid}; ${closes}; kill -CONT ${appPid}` : closes,
    ])
    for (const title of ['Settings', 'Statistics']) {
      await waitFor(async () => (await windowsTitled(display, appPid, title)).length === 0, {
        what: `the ${title} window to be gone`,
      })
    }
    // A round trip through the page: the program has handled both destructions and answers.
    assert.equal(await hostValue(webdriver, 'get_geometry').then((g) => typeof g.menuBarHeight), 'number')
  }
  app.app.driverProcess.stderr.off('data', collect)
  assert.doesNotMatch(printed.join(''), /CRITICAL|WARNING|X Window System error/)
  assert.equal(await hostValue(webdriver, 'open_secondary', { kind: 'statistics' }), null)
  const again = await findWindow(display, appPid, 'Statistics')
  assert.notEqual(again, statistics)
  assert.equal((await windowGeometry(display, again)).mapped, true)
})
