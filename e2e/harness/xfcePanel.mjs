// A real desktop panel for the status item: xfce4-panel with only its notification-area plugin, along the
// top edge, configured under the stage's XDG_CONFIG_HOME and run against the stage's private bus (with
// the xfconf daemon it reads its settings from). Its "dark mode" and its size can be changed while it runs.
import { execFile } from 'node:child_process'
import { mkdirSync, writeFileSync } from 'node:fs'
import { join } from 'node:path'
import { promisify } from 'node:util'
import { archLibProgram, busHasOwner as hasOwner } from './bus.mjs'
import { waitFor } from './procs.mjs'

const run = promisify(execFile)
export const PANEL_HEIGHT = 32

const config = (dark, size) => `<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="dark-mode" type="bool" value="${dark}"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=6;x=0;y=0"/>
      <property name="length" type="uint" value="100"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="size" type="uint" value="${size}"/>
      <property name="plugin-ids" type="array">
        <value type="int" value="1"/>
      </property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="systray"/>
  </property>
</channel>
`

/**
 * Starts the panel on `stage` (its env names the bus and the config folder) in the light or dark look;
 * resolves once its StatusNotifierWatcher is on the bus.
 */
export async function startXfcePanel(stage, { dark = false, size = PANEL_HEIGHT } = {}) {
  const channels = join(stage.env.XDG_CONFIG_HOME, 'xfce4/xfconf/xfce-perchannel-xml')
  mkdirSync(channels, { recursive: true })
  writeFileSync(join(channels, 'xfce4-panel.xml'), config(dark, size))
  const xfconfd = stage.registry.spawn('xfconfd', archLibProgram('xfce4/xfconf/xfconfd', 'xfconf'), [], {
    env: stage.env,
  })
  await waitFor(() => hasOwner(stage.env, 'org.xfce.Xfconf'), { what: 'xfconfd on the bus' })
  const panel = stage.registry.spawn('xfce4-panel', 'xfce4-panel', [], { env: stage.env })
  await waitFor(() => hasOwner(stage.env, 'org.kde.StatusNotifierWatcher'), {
    timeoutMs: 20000,
    what: "the panel's StatusNotifierWatcher",
  })
  return {
    panel,
    /** Switches the panel's dark mode while it runs, as its preferences dialog does. */
    setDark: (on) =>
      run('xfconf-query', ['-c', 'xfce4-panel', '-p', '/panels/dark-mode', '-s', String(on)], {
        env: stage.env,
      }),
    /** Makes the panel thicker or thinner while it runs, as its preferences dialog does. */
    setSize: (points) =>
      run('xfconf-query', ['-c', 'xfce4-panel', '-p', '/panels/panel-1/size', '-s', String(points)], {
        env: stage.env,
      }),
    stop: async () => {
      await stage.registry.stopTree(panel.pid)
      await stage.registry.stopTree(xfconfd.pid)
    },
  }
}
