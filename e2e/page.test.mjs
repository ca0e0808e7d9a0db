// The main window shows the interface from the assets built into the binary.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { useApp } from './harness/fixture.mjs';

const PAGE_CSP = "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; img-src 'self' data:";

describe('embedded page', () => {
  const app = useApp();

  it('is the interface page, served over the app scheme with its own policy', async () => {
    const page = await app.webdriver.executeScript(`
      const meta = document.querySelector('meta[http-equiv="Content-Security-Policy"]');
      const modules = [...document.querySelectorAll('script[type="module"]')].map((s) => s.src);
      return {
        url: location.href,
        title: document.title,
        csp: meta && meta.getAttribute('content'),
        modules,
        rendered: document.getElementById('root') !== null && document.getElementById('root').childElementCount > 0,
      };
    `);
    assert.equal(page.url, 'ombrel://app/index.html');
    assert.equal(page.title, 'Ombrel');
    assert.equal(page.csp, PAGE_CSP);
    assert.equal(page.modules.length, 1, `one module script, got ${JSON.stringify(page.modules)}`);
    assert.match(page.modules[0], /^ombrel:\/\/app\/assets\/[^/]+\.js$/);
    // The module ran: it rendered into #root and installed the event receiver.
    assert.equal(page.rendered, true, 'the interface rendered into #root');
  });

  it('serves assets by path with their types and answers 404 for unknown paths', async () => {
    const responses = await app.webdriver.executeAsyncScript(`
      const done = arguments[arguments.length - 1];
      const script = document.querySelector('script[type="module"]').src;
      const style = document.querySelector('link[rel="stylesheet"]');
      const urls = [script, style ? style.href : null, '/assets/no-such-file.js'];
      Promise.all(urls.map((url) => url === null
        ? null
        : fetch(url).then(
            async (r) => ({ url: r.url, status: r.status, type: r.headers.get('content-type'), size: (await r.arrayBuffer()).byteLength }),
            (e) => ({ url, error: String(e) }))))
        .then(done);
    `);
    const [script, style, missing] = responses;
    assert.equal(script.status, 200, JSON.stringify(script));
    assert.match(script.type ?? '', /javascript/);
    assert.ok(script.size > 1000, `script body of ${script.size} bytes`);
    assert.ok(style, 'the page links a style sheet');
    assert.equal(style.status, 200, JSON.stringify(style));
    assert.match(style.type ?? '', /text\/css/);
    assert.equal(missing.status, 404, JSON.stringify(missing));
  });
});
