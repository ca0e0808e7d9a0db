// The status item seen from the desktop's side: a StatusNotifierWatcher of the tests' own on the
// stage's private bus, the item's properties, and its menu read and clicked over dbusmenu.
import { execFile } from 'node:child_process'
import { fileURLToPath } from 'node:url'
import { promisify } from 'node:util'
import { collectRecords, waitFor, waitForLine } from './procs.mjs'

const run = promisify(execFile)
const watcherScript = fileURLToPath(new URL('./tray_watcher.py', import.meta.url))
const probeScript = fileURLToPath(new URL('./tray_probe.py', import.meta.url))

/**
 * Starts the watcher on `stage`'s bus; resolves once it owns its name. `items` holds the items
 * that registered so far, as { sender, service }.
 */
export async function startTrayWatcher(stage) {
  const child = stage.registry.spawn('tray watcher', '/usr/bin/python3', [watcherScript], { env: stage.env })
  // A program already running registers the moment the name is taken, often in the same chunk as "ready".
  const items = collectRecords(child.stdout)
  await waitForLine(child, child.stdout, /^ready$/, 10000, 'tray watcher')
  return {
    items,
    /**
     * Waits for an item whose unique bus name `accept`s to register (an item may register more than
     * once); resolves with { dest, path } to reach it.
     */
    async waitForItem(accept = () => true, timeoutMs = 15000) {
      const item = await waitFor(() => items.find((i) => accept(i.sender)), {
        timeoutMs,
        what: 'a status item to register',
      })
      return { dest: item.sender, path: item.service.startsWith('/') ? item.service : '/StatusNotifierItem' }
    },
    stop: () => stage.registry.stopTree(child.pid),
  }
}

async function probe(stage, ...args) {
  const { stdout } = await run('/usr/bin/python3', [probeScript, ...args], { env: stage.env })
  return JSON.parse(stdout)
}

/** The item's StatusNotifierItem properties (text, number and boolean ones). */
export const itemProperties = (stage, item) => probe(stage, 'props', item.dest, item.path)

/** The menu's top-level entries: { id, type, label, enabled, visible }. */
export const menuLayout = (stage, item, menuPath) => probe(stage, 'layout', item.dest, menuPath)

/** The labels of the menu, "-" for a separator. */
export async function menuLabels(stage, item, menuPath) {
  return (await menuLayout(stage, item, menuPath)).map((e) => (e.type === 'separator' ? '-' : e.label))
}

/** Chooses the entry titled `label` the way a panel does: a dbusmenu "clicked" event. */
export async function clickEntry(stage, item, menuPath, label) {
  const entry = (await menuLayout(stage, item, menuPath)).find((e) => e.label === label)
  if (!entry) throw new Error(`no menu entry "${label}"`)
  await run(
    'gdbus',
    [
      'call',
      '--session',
      '--dest',
      item.dest,
      '--object-path',
      menuPath,
      '--method',
      'com.canonical.dbusmenu.Event',
      '--',
      String(entry.id),
      'clicked',
      '<int32 0>',
      '0',
    ],
    { env: stage.env },
  )
}

/** Waits until the menu reads `expected` (labels, "-" for separators); resolves with it. */
export function waitForMenu(stage, item, menuPath, expected, what = JSON.stringify(expected)) {
  return waitFor(
    async () => {
      const labels = await menuLabels(stage, item, menuPath)
      return JSON.stringify(labels) === JSON.stringify(expected) && labels
    },
    { timeoutMs: 10000, intervalMs: 100, what: `the menu to read ${what}` },
  )
}
