// Only the app's own pages may use the host: the view never leaves the app
// scheme, and no command from another origin runs.
import assert from 'node:assert/strict'
import { after, before, it } from 'node:test'
import { By } from 'selenium-webdriver'
import { setTimeout as sleep } from 'node:timers/promises'
import { useApp } from './harness/fixture.mjs'
import { startForeignSite } from './harness/foreignSite.mjs'
import { automationState } from './harness/page.mjs'

const app = useApp()
let site
before(async () => {
  site = await startForeignSite()
})
after(() => site?.close())

// Long enough for a local page to load and run its script had it been allowed.
const GRACE_MS = 3000

const attempts = [
  [
    'WebDriver navigation',
    async (url) => {
      await app.webdriver.manage().setTimeouts({ pageLoad: GRACE_MS })
      // A refused navigation may surface as a driver error; the view is what counts.
      await app.webdriver.get(url).catch(() => {})
    },
  ],
  [
    'location.href from the page',
    (url) => app.webdriver.executeScript('setTimeout(() => { location.href = arguments[0]; }, 0)', url),
  ],
  [
    'window.open on a click in the page',
    async (url) => {
      // A real click, so the engine treats it as a user gesture and does not block the pop-up itself.
      // Inside the band the collapsed view still draws (the view is only as tall as the shape needs).
      await app.webdriver.executeScript(
        `const button = document.createElement('button');
         button.id = 'e2e-open';
         button.style.cssText = 'position:fixed;left:20px;top:45px;width:80px;height:40px;z-index:2147483647';
         button.onclick = () => { window.__e2eOpened = String(window.open(arguments[0], '_blank')); };
         document.body.appendChild(button);`,
        url,
      )
      await app.webdriver.findElement(By.id('e2e-open')).click()
      const opened = await app.webdriver.executeScript(
        'const o = window.__e2eOpened; document.getElementById("e2e-open").remove(); return o;',
      )
      assert.notEqual(opened, null, 'the click must have reached the page')
    },
  ],
]

for (const [how, navigate] of attempts) {
  it(`stays on the app scheme after ${how} to another origin`, async () => {
    const before = await automationState(app.webdriver)
    await navigate(site.pageUrl)
    await sleep(GRACE_MS)
    const url = await app.webdriver.getCurrentUrl()
    assert.equal(url, 'ombrel://app/index.html', `site saw ${JSON.stringify(site.requests)}`)
    assert.deepEqual(await automationState(app.webdriver), before)
    const ran = site.requests.filter((path) => path.startsWith('/beacon?resolved'))
    assert.deepEqual(ran, [], 'no command from the foreign origin may run')
  })
}
