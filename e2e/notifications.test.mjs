// System notifications on the real binary: permission follows whether a notification server
// answers on the session bus, and what the page posts reaches that server under the app's name and icon.
import assert from 'node:assert/strict'
import { describe, it } from 'node:test'
import { inPage } from './harness/database.mjs'
import { useApp } from './harness/fixture.mjs'
import { SESSION_COMPLETE, startNotificationServer } from './harness/notifications.mjs'
import { hostCall, hostValue } from './harness/page.mjs'

const app = useApp()

const permission = async () => [
  await hostValue(app.webdriver, 'shell:notification.is_permission_granted'),
  await hostValue(app.webdriver, 'shell:notification.request_permission'),
]

describe('notifications', () => {
  it('are denied while no server answers, granted while one does, and denied again once it is gone', async () => {
    assert.deepEqual(await permission(), [false, 'denied'])
    // Posting with nobody to show it is swallowed.
    assert.equal(
      await hostValue(app.webdriver, 'shell:notification.notify', { title: 'Lost', body: 'nobody' }),
      null,
    )

    const server = await startNotificationServer(app.stage)
    try {
      assert.deepEqual(await permission(), [true, 'granted'])
      await inPage(app.webdriver, "bridge.notify('Session complete', 'Great work.')")
      const received = await server.waitFor('Session complete')
      assert.deepEqual(received, [SESSION_COMPLETE])
    } finally {
      await server.stop()
    }
    assert.deepEqual(await permission(), [false, 'denied'])
  })

  it('a body reaches a server that renders markup escaped, and one that does not as it stands', async () => {
    const body = 'Fish & <b>chips</b> > 2'
    const cases = [
      [['body', 'body-markup'], 'Fish &amp; &lt;b&gt;chips&lt;/b&gt; &gt; 2'],
      [['body'], body],
    ]
    for (const [capabilities, arrives] of cases) {
      const server = await startNotificationServer(app.stage, { capabilities })
      try {
        await hostValue(app.webdriver, 'shell:notification.notify', { title: 'Plain', body })
        const received = await server.waitFor('Plain')
        assert.deepEqual(
          received.map((n) => n.body),
          [arrives],
          capabilities.join(','),
        )
      } finally {
        await server.stop()
      }
    }
  })

  it('a notification without a text title or body is rejected, naming the argument', async () => {
    const cases = [
      [{ body: 'b' }, 'title'],
      [{ title: 7, body: 'b' }, 'title'],
      [{ title: 't' }, 'body'],
      [{ title: 't', body: null }, 'body'],
    ]
    for (const [args, name] of cases) {
      const reply = await hostCall(app.webdriver, 'shell:notification.notify', args)
      assert.equal(reply.ok, false, JSON.stringify(args))
      assert.ok(reply.error.includes(name), `"${reply.error}" should name ${name}`)
    }
  })
})
