// The notch's right-click menu as a person uses it (a held right click, then keys) and as the page saw it
// (what it asked the host for, and what the host answered).
import assert from 'node:assert/strict'
import { setTimeout as sleep } from 'node:timers/promises'
import { xrun } from './display.mjs'
import { menuWindows, movers } from './notch.mjs'
import { zoneWidthBecomes } from './page.mjs'
import { screenshot } from './screen.mjs'
import { waitFor } from './procs.mjs'

// A right click as a person makes it: the button is held a moment, so it may still be down when the
// menu opens and its release must not close the menu. Press and release go out in one xdotool run:
// GTK closes a menu on a release more than 500 ms after it opened (press, drag, release), and a
// second process started late on a loaded machine would make exactly that release.
export async function rightClick(display) {
  await xrun(display, 'xdotool', ['mousedown', '3', 'sleep', '0.15', 'mouseup', '3'])
}

// Keys go to whichever window grabbed the keyboard: the open menu, if there is one (GTK grabs before
// it maps the menu). A short pause first, as a person's would be.
export async function keys(display, ...names) {
  await sleep(300)
  await xrun(display, 'xdotool', ['key', '--delay', '80', ...names])
}

// What the page asked of the host, recorded from inside it. The wrapper goes on the handler's
// prototype: the handler object a page reads is a JS wrapper the collector may drop and rebuild,
// and a patch on the instance would silently go with it.
export async function recordCommands(webdriver) {
  await webdriver.executeScript(`
    if (!window.__e2eCommands) {
      const proto = Object.getPrototypeOf(window.webkit.messageHandlers.ombrel);
      const post = proto.postMessage;
      proto.postMessage = function (message) {
        window.__e2eCommands.push(message);
        const reply = post.call(this, message);
        message.at = Math.round(performance.now());
        reply.then((value) => { message.reply = value; }, () => {});
        return reply;
      };
    }
    window.__e2eCommands = [];
  `)
}

/** The arguments of each `name` command the page sent since recording began. */
export const recorded = async (webdriver, name) =>
  (await webdriver.executeScript('return window.__e2eCommands'))
    .filter((m) => m.cmd === name)
    .map((m) => m.args)

/** Each menu the page asked for since recording began, as "id:text" and "-" lines. */
export const menusAsked = async (webdriver) =>
  (await recorded(webdriver, 'shell:popup_menu.show')).map(({ items }) =>
    items.map((i) => (i.separator ? '-' : `${i.id}:${i.text}`)),
  )

/**
 * Waits for the one pop-up menu on screen, the page's `count`th since recording began; with `at`, once GTK
 * has put its corner there (within 2 pixels): a window caught before it is moved there does not count.
 */
export const menuOpen = (webdriver, display, count, at = null) =>
  waitFor(
    async () => {
      const menus = await menuWindows(display)
      const placed = (m) => !at || (Math.abs(m.x - at.x) <= 2 && Math.abs(m.y - at.y) <= 2)
      return (
        menus.length === 1 && placed(menus[0]) && (await menusAsked(webdriver)).length === count && menus[0]
      )
    },
    { what: `the page's pop-up menu number ${count}${at ? ` at ${at.x},${at.y}` : ''}` },
  )

// What the latest menu answered, once it has: a menu closed without a choice answers null.
export async function menuChose(webdriver, expected) {
  const answers = await waitFor(
    async () => {
      const replies = await webdriver.executeScript(
        'return window.__e2eCommands.filter((m) => m.cmd === "shell:popup_menu.show").map((m) => "reply" in m ? m.reply : "(open)")',
      )
      return replies.length > 0 && replies.at(-1) !== '(open)' && replies
    },
    { what: 'the menu to answer' },
  )
  // The host answers in JSON text.
  assert.equal(answers.at(-1), JSON.stringify(expected), `the menus answered ${JSON.stringify(answers)}`)
}

export const menuClosed = (display) =>
  waitFor(async () => (await menuWindows(display)).length === 0, { what: 'the pop-up menu to close' })

/**
 * A person's way to an entry of the resting notch's menu: the pointer onto the notch at `at` (it widens,
 * and takes clicks), a right click, the pointer off again to `away`, then `keyNames` to choose. The
 * places default to the notch and a point away from it on the default stage. Saves a screenshot of the
 * open menu to `shot` when given. Resolves with the items the page asked for; with `expected`, once the
 * menu has answered it.
 */
export async function chooseFromNotchMenu(
  webdriver,
  display,
  keyNames,
  { expected, at = { x: 756, y: 20 }, away = { x: 300, y: 600 }, shot } = {},
) {
  await recordCommands(webdriver)
  await movers.xtest(display, away)
  await movers.xtest(display, at)
  await zoneWidthBecomes(webdriver, 270, 'the resting notch to widen under the pointer')
  await rightClick(display)
  await menuOpen(webdriver, display, 1)
  if (shot) await screenshot(display, shot)
  const [items] = await menusAsked(webdriver)
  // Off the notch before choosing, so no hover reported once the menu lets go of the pointer opens a card.
  await movers.xtest(display, away)
  await keys(display, ...keyNames)
  if (expected !== undefined) {
    await menuChose(webdriver, expected)
    await menuClosed(display)
  }
  return items
}
