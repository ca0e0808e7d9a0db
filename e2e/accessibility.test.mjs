// A screen reader's journey on the real binary: the accessibility bus on, the notch read and worked
// through AT-SPI actions and keys alone, never the pointer or the page's own script.
import assert from 'node:assert/strict'
import { describe, it } from 'node:test'
import { atspi, setA11yStatus, startAccessibilityBus, waitForTree } from './harness/a11y.mjs'
import { SCREEN, xrun } from './harness/display.mjs'
import { useApp } from './harness/fixture.mjs'
import { hostValue } from './harness/page.mjs'
import { screenshot, shotsFolder, twoFrames } from './harness/screen.mjs'
import { join } from 'node:path'

const app = useApp({ beforeLaunch: (stage) => startAccessibilityBus(stage) })

const named = (prefix) => (tree) => tree.find((e) => e.name.startsWith(prefix))
const notchControl = (tree) => tree.find((e) => e.role === 'push button' && e.name.startsWith('Ombrel: '))
const liveText = (tree, live) => tree.find((e) => e.live === live)?.text?.trim() ?? ''
const keys = (...names) => xrun(app.stage.display, 'xdotool', ['key', ...names])

describe('a screen reader and the keyboard', () => {
  it('open the composer from the notch, start a session, hear the countdown move and the end', async () => {
    const idle = await waitForTree(app.stage, notchControl, "the notch's control")
    assert.deepEqual(
      [idle.role, idle.name, idle.actions],
      ['push button', 'Ombrel: idle. Opens the session composer', ['press']],
    )
    await atspi(app.stage, 'act', idle.name)
    // The window takes the keyboard for a press that was not the pointer's: the task field has it.
    const field = await waitForTree(
      app.stage,
      (t) => t.find((e) => e.name === 'Task' && e.states.includes('focused')),
      'the focused task field',
    )
    assert.equal(field.role, 'entry')
    // The composer's controls as a screen reader finds them: role, name and whether chosen.
    const controls = (await atspi(app.stage, 'tree'))
      .filter((e) => ['entry', 'radio button', 'push button', 'panel'].includes(e.role) && e.name)
      .map((e) => [e.role, e.name, e.states.includes('checked')])
    assert.deepEqual(controls, [
      ['entry', 'Task', false],
      ['panel', 'Duration', false],
      ['radio button', '25 minutes', true],
      ['radio button', '45 minutes', false],
      ['radio button', '60 minutes', false],
      ['radio button', '90 minutes', false],
      ['radio button', '120 minutes', false],
      ['entry', 'Custom duration in minutes', false],
      ['panel', 'Sound', false],
      ['radio button', 'Silent', true],
      ['radio button', 'Rain', false],
      ['radio button', 'Ocean', false],
      ['radio button', 'Wind', false],
      ['radio button', 'Fire', false],
      ['radio button', 'Noise', false],
      ['push button', 'Start Focus', false],
      ['push button', 'Settings', false],
    ])
    // Tab reaches the chosen chip; the arrow keys move the choice and the focus along the group.
    await keys('Tab', 'Right')
    const moved = await waitForTree(
      app.stage,
      (t) =>
        t.find(
          (e) => e.name === '45 minutes' && e.states.includes('checked') && e.states.includes('focused'),
        ),
      '45 chosen by the arrow key',
    )
    assert.ok(moved)
    await keys('Left', 'shift+Tab')
    await waitForTree(
      app.stage,
      (t) =>
        t.find((e) => e.name === 'Task' && e.states.includes('focused')) &&
        t.find((e) => e.name === '25 minutes' && e.states.includes('checked')),
      '25 chosen again and the task field focused',
    )
    await xrun(app.stage.display, 'xdotool', ['type', '--delay', '30', 'Write report'])
    await waitForTree(
      app.stage,
      (t) => t.find((e) => e.name === 'Task' && e.text === 'Write report'),
      'typed task',
    )
    await atspi(app.stage, 'act', 'Start Focus')
    const started = await waitForTree(
      app.stage,
      (t) => liveText(t, 'polite') === 'Focus session started: Write report, 25 minutes' && t,
      'the start announced',
    )
    assert.equal(liveText(started, 'assertive'), '')

    // At rest the control's name carries the time left to the minute, and it moves with the screen.
    const first = await waitForTree(
      app.stage,
      (t) => notchControl(t)?.name.match(/^Ombrel: focusing, (\d+) minutes left/)?.[1],
      'the resting countdown in the name',
    )
    const later = await waitForTree(
      app.stage,
      (t) => {
        const minutes = notchControl(t)?.name.match(/^Ombrel: focusing, (\d+) minutes left/)?.[1]
        return minutes !== first && minutes
      },
      'the name a minute later',
      75_000,
    )
    assert.equal(Number(later), Number(first) - 1)
    await screenshot(app.stage.display, join(shotsFolder(), 'a11y-resting-countdown.png'))

    await atspi(app.stage, 'act', notchControl(await atspi(app.stage, 'tree')).name)
    await waitForTree(app.stage, named('Complete session'), 'the session card')
    const bar = await waitForTree(
      app.stage,
      (t) => t.find((e) => e.name === 'Session progress'),
      'the progress bar',
    )
    assert.equal(bar.role, 'progress bar')
    assert.match(bar.valuetext, /^\d+% done, \d+:\d\d left$/)
    await atspi(app.stage, 'act', 'Complete session')
    const done = await waitForTree(
      app.stage,
      (t) => liveText(t, 'assertive').startsWith('Session complete.') && t,
      'the completion announced',
    )
    assert.equal(
      liveText(done, 'assertive'),
      'Session complete. Nice work: 25 minutes of focused work. Start another session, take a short break, or skip.',
    )
    await keys('Escape')
    await waitForTree(
      app.stage,
      (t) => notchControl(t)?.name.startsWith('Ombrel: idle'),
      'the notch idle again',
    )
  })

  it('the keyboard opens the menu at the notch, reaches Statistics and Settings, and closes them', async () => {
    const idle = await waitForTree(app.stage, notchControl, "the notch's control")
    await atspi(app.stage, 'act', idle.name)
    await waitForTree(
      app.stage,
      (t) => t.find((e) => e.name === 'Task' && e.states.includes('focused')),
      'the composer',
    )
    // The custom minutes field and the save button, reached with Tab, show their ring.
    // The duration chips are one stop for Tab: a radio group, moved through with the arrow keys.
    await keys('Tab', 'Tab')
    await waitForTree(
      app.stage,
      (t) => t.find((e) => e.name === 'Custom duration in minutes' && e.states.includes('focused')),
      'the minutes field focused',
    )
    // The card has stopped growing when the field stays put between two reads.
    let last = ''
    await waitForTree(
      app.stage,
      (t) => {
        const box = String(t.find((e) => e.name === 'Start Focus')?.box)
        const still = box === last
        last = box
        return still
      },
      'the card at rest',
    )
    await twoFrames(app.webdriver)
    await screenshot(app.stage.display, join(shotsFolder(), 'a11y-custom-minutes-ring.png'))

    for (const [window, closeKeys] of [
      ['Statistics', ['Escape']],
      ['Settings', ['ctrl+w']],
    ]) {
      await keys('shift+F10')
      const menu = await waitForTree(
        app.stage,
        (t) => {
          const showing = t.filter((e) => e.role === 'menu item' && e.states.includes('showing'))
          return showing.some((e) => e.name === `${window}…`) && showing
        },
        'the notch menu',
      )
      // Its first item just below the notch's band, by the notch at the top centre, wherever the pointer
      // rests (the stage leaves it in a corner).
      const [x, y] = menu[0].box
      const where = `menu at ${menu[0].box}`
      assert.ok(y >= 36 && y < 56, where)
      assert.ok(Math.abs(x - SCREEN.width / 2) < 250, where)
      const item = menu.find((e) => e.name === `${window}…`)
      await atspi(app.stage, 'act', item.name)
      await waitForTree(
        app.stage,
        (t) => t.find((e) => e.role === 'frame' && e.name === window && e.states.includes('active')),
        `the ${window} window active`,
      )
      if (window === 'Statistics') {
        // Each figure is one sentence, and the goal bar says its value in time; the figures themselves
        // depend on what the journeys before recorded.
        const figures = await waitForTree(
          app.stage,
          (t) => {
            const said = t.filter((e) => e.role === 'paragraph').map((e) => e.text)
            return said.some((text) => / today$/.test(text)) && [said, t.find((e) => e.name === 'Daily goal')]
          },
          'the statistics read out',
        )
        const shapes = [
          /^\d+m of 2h today$/,
          /^\d+ sessions? today$/,
          /^\d+m this week$/,
          /^Streak: \d+ days?$/,
          /^Best streak: \d+ days?$/,
        ]
        assert.equal(figures[0].length, shapes.length, figures[0].join(' | '))
        figures[0].forEach((text, i) => assert.match(text, shapes[i]))
        const focused = figures[0][0].replace(/ today$/, '')
        assert.deepEqual([figures[1].role, figures[1].valuetext], ['level bar', focused])
      }
      await keys(...closeKeys)
      await waitForTree(
        app.stage,
        (t) => !t.some((e) => e.role === 'frame' && e.name === window) && t,
        `the ${window} window closed`,
      )
      // The notch has the keyboard again for the next menu.
      await atspi(app.stage, 'act', notchControl(await atspi(app.stage, 'tree'))?.name ?? 'Task')
    }
    await keys('Escape')
  })

  it("the host follows the desktop's accessibility status as it changes", async () => {
    assert.deepEqual(await hostValue(app.webdriver, 'assistive_status'), {
      listening: true,
      screenReader: true,
    })
    await setA11yStatus(app.stage.env, 'ScreenReaderEnabled', false)
    await setA11yStatus(app.stage.env, 'IsEnabled', false)
    let status
    for (let i = 0; i < 100; i++) {
      status = await hostValue(app.webdriver, 'assistive_status')
      if (!status.listening) break
      await new Promise((resolve) => setTimeout(resolve, 50))
    }
    assert.deepEqual(status, { listening: false, screenReader: false })
  })
})
