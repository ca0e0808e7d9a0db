// A notification server of the tests' own on the stage's private session bus: it answers like a
// desktop's notification daemon and records every notification it is asked to show.
import { fileURLToPath } from 'node:url'
import { onLines, waitFor, waitForLine } from './procs.mjs'

const serverScript = fileURLToPath(new URL('./notification_server.py', import.meta.url))

/** "Session complete" as a server receives it from the program: its name, icon and desktop entry. */
export const SESSION_COMPLETE = {
  app: 'Ombrel',
  icon: 'com.ombrel.app',
  desktopEntry: 'com.ombrel.app',
  summary: 'Session complete',
  body: 'Great work.',
}

/**
 * Starts the server on `stage`'s bus; resolves once it owns the name. `received` holds what it
 * was asked to show so far, as { app, icon, desktopEntry, summary, body }. `capabilities` are those it
 * claims (default: "body" alone).
 */
export async function startNotificationServer(stage, { capabilities = [] } = {}) {
  const child = stage.registry.spawn(
    'notification server',
    '/usr/bin/python3',
    [serverScript, ...capabilities],
    { env: stage.env },
  )
  const received = []
  onLines(child.stdout, (line) => {
    if (!line.startsWith('{')) return
    const { app, icon, desktopEntry, summary, body } = JSON.parse(line)
    received.push({ app, icon, desktopEntry, summary, body })
  })
  await waitForLine(child, child.stdout, /^ready$/, 10000, 'notification server')
  return {
    received,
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
