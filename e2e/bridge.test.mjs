// Commands from the page reach the host and come back; events sent through the
// host reach the page intact and in order.
import assert from 'node:assert/strict'
import { describe, it } from 'node:test'
import { useApp } from './harness/fixture.mjs'
import { automationState, hostCall } from './harness/page.mjs'

const app = useApp()

describe('commands', () => {
  it('get_geometry answers the default geometry, members in order', async () => {
    const reply = await hostCall(app.webdriver, 'get_geometry')
    assert.equal(reply.ok, true, JSON.stringify(reply))
    // Parsing keeps the text's member order; number spelling (38 or 38.0) is not part of the value.
    assert.deepEqual(Object.entries(JSON.parse(reply.json)), [
      ['menuBarHeight', 38],
      ['notchWidth', 190],
      ['hasNotch', false],
    ])
  })

  it('valid set_zone and tray_status change host state, and rejected invocations change nothing', async () => {
    const marker = { width: 301, height: 41 }
    for (const [cmd, args] of [
      ['set_zone', marker],
      ['tray_status', { status: 'paused' }],
    ]) {
      const reply = await hostCall(app.webdriver, cmd, args)
      assert.deepEqual(
        { ok: reply.ok, value: reply.ok && JSON.parse(reply.json) },
        { ok: true, value: null },
        cmd,
      )
    }
    const before = await automationState(app.webdriver)
    // The zone hangs from the notch window's top centre at the top of the 1512-point screen.
    assert.deepEqual(before, { zone: { ...marker, centreX: 756, top: 0 }, trayStatus: 'paused' })

    const rejected = [
      // [command, args, text the rejection must contain]
      ['no_such_command', {}, 'unknown command: no_such_command'],
      ['set_zone', { width: 300.5, height: 40 }, 'width'],
      ['set_zone', { width: -1, height: 40 }, 'width'],
      ['set_zone', { width: 4294967296, height: 40 }, 'width'],
      ['set_zone', { width: '300', height: 40 }, 'width'],
      ['set_zone', { width: 300, height: 40.25 }, 'height'],
      ['set_zone', { width: 300, height: -38 }, 'height'],
      ['set_zone', { width: 300 }, 'height'],
      ['tray_status', { status: 5 }, 'status'],
      ['tray_status', {}, 'status'],
    ]
    for (const [cmd, args, text] of rejected) {
      const reply = await hostCall(app.webdriver, cmd, args)
      const label = `${cmd} ${JSON.stringify(args)}`
      assert.equal(reply.ok, false, `${label} should be rejected, got ${JSON.stringify(reply)}`)
      assert.equal(typeof reply.error, 'string', label)
      assert.ok(reply.error.includes(text), `${label}: rejection "${reply.error}" should name "${text}"`)
    }
    assert.deepEqual(
      await automationState(app.webdriver),
      before,
      'rejected commands must not change host state',
    )
  })
})

describe('events', () => {
  // Records every "e2e:*" event the host delivers, then passes it on unchanged.
  const TAP = `
    if (!window.__e2eTap) {
      const shell = window.__ombrelShell;
      const deliver = shell.emit.bind(shell);
      window.__e2eSeen = [];
      shell.emit = (name, payload) => {
        if (typeof name === 'string' && name.startsWith('e2e:')) window.__e2eSeen.push({ name, payload: JSON.stringify(payload) });
        return deliver(name, payload);
      };
      window.__e2eTap = true;
    }
    window.__e2eSeen.length = 0;
  `

  it('an event the page emits comes back from the host with its payload intact, in send order', async () => {
    await app.webdriver.executeScript(TAP)
    // Payloads that break naive quoting on the way into evaluated script.
    const payloads = [
      null,
      true,
      0,
      -1.5e-7,
      '',
      'quote " apostrophe \' backslash \\ newline \n tab \t',
      '</script><script>window.__e2eInjected = 1</script>',
      'line\u2028separator\u2029paragraph',
      'snowman \u2603 and a face \u{1F600}',
      { nested: { list: [1, 'two', { three: [null] }], empty: {} }, 'key with "quotes"': 'v' },
      [[], [[]], {}],
    ]
    const sent = payloads.map((payload, index) => ({ event: `e2e:probe-${index % 3}`, payload }))
    const replies = await app.webdriver.executeAsyncScript(
      `
      const [sent, done] = arguments;
      // Fire all without waiting so they queue in the host in this order.
      Promise.all(sent.map((s) => window.webkit.messageHandlers.ombrel.postMessage({ cmd: 'shell:emit', args: s })
        .then(() => 'ok', (e) => String(e && e.message || e)))).then(done);
      `,
      sent,
    )
    assert.deepEqual(
      replies,
      sent.map(() => 'ok'),
    )
    const seen = await app.webdriver.wait(
      () =>
        app.webdriver.executeScript(
          'return window.__e2eSeen.length >= arguments[0] && window.__e2eSeen',
          sent.length,
        ),
      10000,
      'events to arrive',
    )
    // Same values in the same order; member order inside objects is not part of a JSON value.
    assert.deepEqual(
      seen.map(({ name, payload }) => ({ name, payload: JSON.parse(payload) })),
      sent.map(({ event, payload }) => ({ name: event, payload })),
    )
    assert.equal(await app.webdriver.executeScript('return window.__e2eInjected'), null)
  })
})
