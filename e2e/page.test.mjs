// The main window shows the interface from the assets built into the binary.
import assert from 'node:assert/strict'
import { describe, it } from 'node:test'
import { inPage, waitForMainTimer } from './harness/database.mjs'
import { useApp } from './harness/fixture.mjs'
import { waitFor } from './harness/procs.mjs'

const PAGE_CSP =
  "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; img-src 'self' data:"

describe('embedded page', () => {
  const app = useApp()

  it('is the interface page, served over the app scheme with its own policy', async () => {
    const page = await app.webdriver.executeScript(`
      const meta = document.querySelector('meta[http-equiv="Content-Security-Policy"]');
      const modules = [...document.querySelectorAll('script[type="module"]')].map((s) => s.src);
      return {
        url: location.href,
        title: document.title,
        csp: meta && meta.getAttribute('content'),
        modules,
        receiver: typeof window.__ombrelShell?.emit,
        rendered: document.getElementById('root')?.childElementCount ?? -1,
      };
    `)
    assert.equal(page.url, 'ombrel://app/index.html')
    assert.equal(page.title, 'Ombrel')
    assert.equal(page.csp, PAGE_CSP)
    assert.equal(page.modules.length, 1, `one module script, got ${JSON.stringify(page.modules)}`)
    assert.match(page.modules[0], /^ombrel:\/\/app\/assets\/[^/]+\.js$/)
    // The module ran: it installed the event receiver and rendered into #root.
    assert.equal(page.receiver, 'function', 'window.__ombrelShell.emit installed by the module')
    assert.ok(page.rendered > 0, 'the interface rendered elements into #root')
  })

  it('serves its assets by path (scripts in plain ASCII), applies its style sheet and answers 404 for unknown paths', async () => {
    const found = await app.webdriver.executeAsyncScript(`
      const done = arguments[arguments.length - 1];
      const script = document.querySelector('script[type="module"]').src;
      const link = document.querySelector('link[rel="stylesheet"]');
      const sheet = [...document.styleSheets].find((s) => link && s.href === link.href);
      const size = (url) => fetch(url).then(async (r) => {
        const bytes = new Uint8Array(await r.arrayBuffer());
        return { status: r.status, size: bytes.length, ascii: bytes.every((b) => b < 0x80) };
      }, (e) => ({ error: String(e) }));
      Promise.all([size(script), size('/assets/no-such-file.js')]).then(([script, missing]) => done({
        script,
        missing,
        style: link ? { href: link.href, rules: sheet ? sheet.cssRules.length : -1 } : null,
      }));
    `)
    assert.equal(found.script.status, 200, JSON.stringify(found.script))
    assert.ok(found.script.size > 1000, `script body of ${found.script.size} bytes`)
    // One character outside Latin-1 would make WebKit hold the whole script as UTF-16, twice the memory.
    assert.ok(found.script.ascii, 'the script is plain ASCII, its other characters written as escapes')
    assert.ok(found.style, 'the page links a style sheet')
    assert.match(found.style.href, /^ombrel:\/\/app\/assets\/[^/]+\.css$/)
    // A sheet served with the wrong type, or not at all, is dropped by the engine.
    assert.ok(found.style.rules > 0, `style sheet applied with ${found.style.rules} rules`)
    assert.equal(found.missing.status, 404, JSON.stringify(found.missing))
  })

  it('renders its updates without message ports (WebKit routes those through another process)', async () => {
    await waitForMainTimer(app.webdriver)
    await inPage(
      app.webdriver,
      // The page draws the collapsed wings itself here: this counts what its own rendering sends.
      `window.__ombrelWings.stop()
      window.__portMessages = 0
      const post = MessagePort.prototype.postMessage
      MessagePort.prototype.postMessage = function (...message) {
        window.__portMessages++
        return post.apply(this, message)
      }
      window.__ombrelTimer.start('Ports', 25)`,
    )
    // The countdown is on screen and has ticked: React has rendered several updates.
    const countdown = () =>
      inPage(
        app.webdriver,
        `return document.querySelector('[data-collapsed] [role="timer"]')?.textContent ?? null`,
      )
    // Two ticks at least; same-length mm:ss texts order as their times do.
    await waitFor(
      async () => {
        const shown = await countdown()
        return /^24:[0-5]\d$/.test(shown ?? '') && shown <= '24:58'
      },
      { what: 'the countdown past 24:58' },
    )
    const posted = await inPage(app.webdriver, 'window.__ombrelTimer.pause(); return window.__portMessages')
    assert.equal(posted, 0, 'messages sent through a MessagePort while the page rendered')
  })
})
