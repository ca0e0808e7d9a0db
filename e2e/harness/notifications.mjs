// A notification server of the tests' own on the stage's private session bus: it answers like a
// desktop's notification daemon and records every notification it is asked to show.
import { fileURLToPath } from 'node:url'
import { onLines, waitFor, waitForLine } from './procs.mjs'

const serverScript = fileURLToPath(new URL('./notification_server.py', import.meta.url))

/**
 * "Session complete" as a server receives it from the program run from the build tree: its name and desktop
 * entry, no icon name (none is installed) and its icon as a 64-pixel picture instead.
 */
export const SESSION_COMPLETE = {
  app: 'Ombrel',
  icon: '',
  desktopEntry: 'com.ombrel.app',
  image: '64x64',
  summary: 'Session complete',
  body: 'Great work.',
}

/**
 * Starts the server on `stage`'s bus; resolves once it owns the name. `received` holds what it
 * was asked to show so far, as { app, icon, desktopEntry, image, summary, body } (image: the picture's
 * size as "WxH", or null), and `images` the pictures as { width, height, sha256 } of their RGBA pixels.
 * `capabilities` are those it claims (default: "body" alone).
 */
export async function startNotificationServer(stage, { capabilities = [] } = {}) {
  const child = stage.registry.spawn(
    'notification server',
    '/usr/bin/python3',
    [serverScript, ...capabilities],
    { env: stage.env },
  )
  const received = []
  const images = []
  onLines(child.stdout, (line) => {
    if (!line.startsWith('{')) return
    const { app, icon, desktopEntry, image, summary, body } = JSON.parse(line)
    received.push({
      app,
      icon,
      desktopEntry,
      image: image && `${image.width}x${image.height}`,
      summary,
      body,
    })
    images.push(image)
  })
  await waitForLine(child, child.stdout, /^ready$/, 10000, 'notification server')
  return {
    received,
    images,
    /** Waits until a notification with this summary has arrived; returns all received so far. */
    async waitFor(summary, timeoutMs = 15000) {
      await waitFor(() => received.some((n) => n.summary === summary), {
        timeoutMs,
        what: `a notification "${summary}"`,
      })
      return [...received]
    },
    stop: () => stage.registry.stopTree(child.pid),
  }
}
