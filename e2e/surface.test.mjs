// The notch as a new user meets it: hover, open the composer, start a session, watch it count down,
// open the running card and finish it. A screenshot of the screen (compositor
// on) is saved at each state into $OMBREL_SHOTS (default: a folder in the system's temp folder).
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { describe, it } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';
import { By, Key } from 'selenium-webdriver';
import { databaseFile, readRows } from './harness/database.mjs';
import { xrun } from './harness/display.mjs';
import { useApp } from './harness/fixture.mjs';
import { clickHere, movers } from './harness/notch.mjs';
import { automationState } from './harness/page.mjs';
import { waitFor } from './harness/procs.mjs';
import { screenshot, twoFrames } from './harness/screen.mjs';

const app = useApp();
const shots = process.env.OMBREL_SHOTS ?? join(tmpdir(), 'ombrel-shots');
mkdirSync(shots, { recursive: true });

// The 1512-point screen centres the notch at x 756.
const IN_NOTCH = { x: 756, y: 20 };
const AWAY = { x: 200, y: 700 };

const zoneIs = (width, height, timeoutMs = 5000) =>
  waitFor(
    async () => {
      const { zone } = await automationState(app.webdriver);
      return zone.width === width && zone.height === height && zone;
    },
    { timeoutMs, intervalMs: 50, what: `the zone to become ${width} × ${height}` },
  );

async function shoot(name) {
  await twoFrames(app.webdriver);
  // Let the springs and reveals settle first.
  await sleep(900);
  await screenshot(app.stage.display, join(shots, `${name}.png`));
}

const button = (text) => app.webdriver.findElement(By.xpath(`//button[normalize-space()="${text}"]`));
const text = (selector) => app.webdriver.findElement(By.css(selector)).getText();

describe('notch surface', () => {
  it('a first session from hover to the completion card, recorded in the database', async () => {
    const { display } = app.stage;
    await movers.warp(display, AWAY);
    await zoneIs(254, 38);
    await sleep(1200); // the first-run hint fades in after 1 s
    await shoot('1-collapsed-idle-hint');

    await movers.xtest(display, IN_NOTCH);
    await zoneIs(270, 38);
    await shoot('2-hover');

    await clickHere(display);
    const prepare = await waitFor(async () => {
      const { zone } = await automationState(app.webdriver);
      return zone.width === 440 && zone;
    }, { what: 'the composer to open' });
    assert.ok(prepare.height > 300 && prepare.height < 520, `composer height ${prepare.height}`);
    await shoot('3-composer-empty');

    const field = app.webdriver.findElement(By.css('input[placeholder="What are you focusing on today?"]'));
    await field.sendKeys('Write report');
    await button('45').click();
    await shoot('4-composer-filled');

    const started = Date.now();
    await button('Start Focus').click();
    await movers.warp(display, AWAY);
    await zoneIs(310, 38, 6000);
    const folded = Date.now() - started;
    assert.ok(folded >= 1900 && folded < 4000, `the card folded ${folded} ms after the start`);
    const countdown = await text('[data-collapsed] [role="timer"]');
    assert.match(countdown, /^4[45]:\d\d$/);
    await shoot('5-collapsed-running');

    await movers.xtest(display, IN_NOTCH);
    await waitFor(async () => (await automationState(app.webdriver)).zone.width === 440, { what: 'the running card to open' });
    assert.match(await app.webdriver.findElement(By.css('[data-card="expanded-session"] svg[role="timer"]')).getAttribute('aria-label'), /^4[45]:\d\d$/);
    await shoot('6-running-card');

    await button('Pause').click();
    await waitFor(async () => (await app.webdriver.findElements(By.xpath('//*[text()="Paused"]'))).length === 1, { what: '"Paused"' });
    await shoot('7-paused-card');

    await button('Resume').click();
    await button('Complete session').click();
    await waitFor(async () => (await app.webdriver.findElements(By.xpath('//*[text()="Nice work."]'))).length === 1, {
      what: 'the completion card',
    });
    await shoot('8-completion-card');

    const rows = await waitFor(
      async () => {
        const found = await readRows(databaseFile(app.stage.dirs), 'SELECT task, duration_minutes FROM sessions');
        return found.length > 0 && found;
      },
      { what: 'the session row' },
    );
    assert.deepEqual(rows, [{ task: 'Write report', duration_minutes: 45 }]);

    await app.webdriver.actions().sendKeys(Key.ESCAPE).perform();
    await movers.warp(display, AWAY);
    await zoneIs(254, 38);
  });
});
