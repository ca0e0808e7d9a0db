// System notifications on the real binary: permission follows whether a notification server
// answers on the session bus, and what the page posts reaches that server under the app's name and icon,
// named where the icon is installed and as a picture of its own where it is not.
import assert from 'node:assert/strict'
import { execFile } from 'node:child_process'
import { createHash } from 'node:crypto'
import { existsSync, mkdirSync, symlinkSync } from 'node:fs'
import { dirname, join } from 'node:path'
import { describe, it } from 'node:test'
import { promisify } from 'node:util'
import { inPage } from './harness/database.mjs'
import { useApp } from './harness/fixture.mjs'
import { SESSION_COMPLETE, startNotificationServer } from './harness/notifications.mjs'
import { hostCall, hostValue } from './harness/page.mjs'
import { appBinary } from './harness/stage.mjs'

const run = promisify(execFile)

// The hicolor icons the build draws for installing, beside the executable's folder.
const builtIcons = () => join(dirname(appBinary()), '..', 'packaging', 'icons')

describe('notifications', () => {
  const app = useApp()

  const permission = async () => [
    await hostValue(app.webdriver, 'shell:notification.is_permission_granted'),
    await hostValue(app.webdriver, 'shell:notification.request_permission'),
  ]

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

  it('carries the application icon as a picture, pixel for pixel the 64-pixel icon the build installs', async () => {
    const png = join(builtIcons(), '64x64', 'apps', 'com.ombrel.app.png')
    assert.ok(existsSync(png), `no built icon at ${png}`)
    const { stdout } = await run('convert', [png, '-depth', '8', 'rgba:-'], { encoding: 'buffer' })
    const server = await startNotificationServer(app.stage)
    try {
      await hostValue(app.webdriver, 'shell:notification.notify', { title: 'Pictured', body: 'b' })
      await server.waitFor('Pictured')
      assert.deepEqual(server.images, [
        { width: 64, height: 64, sha256: createHash('sha256').update(stdout).digest('hex') },
      ])
    } finally {
      await server.stop()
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

describe('notifications with the icon installed', () => {
  // The icon theme finds the application's icon in a data folder of its own, as it does once installed.
  const installed = useApp({
    beforeLaunch: (stage) => {
      const share = join(stage.root, 'share')
      mkdirSync(join(share, 'icons'), { recursive: true })
      symlinkSync(builtIcons(), join(share, 'icons', 'hicolor'))
      stage.env.XDG_DATA_DIRS = `${share}:/usr/local/share:/usr/share`
    },
  })

  it('name the icon and send no picture', async () => {
    const server = await startNotificationServer(installed.stage)
    try {
      await inPage(installed.webdriver, "bridge.notify('Session complete', 'Great work.')")
      assert.deepEqual(await server.waitFor('Session complete'), [
        { ...SESSION_COMPLETE, icon: 'com.ombrel.app', image: null },
      ])
    } finally {
      await server.stop()
    }
  })
})
