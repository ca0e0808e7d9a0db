// Plasma's own shell on the stage's kwin_x11, with one panel along the top edge holding the system tray:
// its layout is written under the stage's XDG_CONFIG_HOME before it starts. kded5 serves the tray's
// StatusNotifierWatcher, and the activity daemon must run before plasmashell loads anything.
import { mkdirSync, writeFileSync } from 'node:fs'
import { join } from 'node:path'
import { archLibProgram, busHasOwner as hasOwner } from './bus.mjs'
import { waitFor } from './procs.mjs'
import { workAreaTop } from './x11.mjs'

export const PLASMA_PANEL_HEIGHT = 50

// Containment 1 is the panel (location 3: the top edge), holding the tray applet, whose own items live in
// containment 3.
const layout = `[Containments][1]
activityId=
formfactor=2
immutability=1
lastScreen=0
location=3
plugin=org.kde.panel
wallpaperplugin=org.kde.image

[Containments][1][Applets][2]
immutability=1
plugin=org.kde.plasma.systemtray

[Containments][1][Applets][2][Configuration]
SystrayContainmentId=3

[Containments][1][General]
AppletOrder=2

[Containments][3]
activityId=
formfactor=2
immutability=1
lastScreen=0
location=3
plugin=org.kde.plasma.private.systemtray
wallpaperplugin=org.kde.image
`

const views = `[PlasmaViews][Panel 1]
floating=0
panelVisibility=0

[PlasmaViews][Panel 1][Defaults]
thickness=${PLASMA_PANEL_HEIGHT}
`

/** Starts the shell on `stage` (run by kwin_x11); resolves once its panel holds the top of the screen. */
export async function startPlasmaPanel(stage) {
  const config = stage.env.XDG_CONFIG_HOME
  mkdirSync(config, { recursive: true })
  writeFileSync(join(config, 'plasma-org.kde.plasma.desktop-appletsrc'), layout)
  writeFileSync(join(config, 'plasmashellrc'), views)
  const env = {
    ...stage.env,
    QT_QPA_PLATFORM: 'xcb',
    // No GL on Xvfb.
    QT_QUICK_BACKEND: 'software',
    XDG_CURRENT_DESKTOP: 'KDE',
    KDE_FULL_SESSION: 'true',
    KDE_SESSION_VERSION: '5',
  }
  const activities = stage.registry.spawn(
    'kactivitymanagerd',
    archLibProgram('libexec/kactivitymanagerd', 'kactivitymanagerd'),
    [],
    { env },
  )
  await waitFor(() => hasOwner(env, 'org.kde.ActivityManager'), {
    timeoutMs: 20000,
    what: 'the activity daemon on the bus',
  })
  const kded = stage.registry.spawn('kded5', 'kded5', [], { env })
  const shell = stage.registry.spawn('plasmashell', 'plasmashell', [], { env })
  await waitFor(async () => (await workAreaTop(stage.display)) === PLASMA_PANEL_HEIGHT, {
    timeoutMs: 40000,
    intervalMs: 200,
    what: `Plasma's top panel reserving ${PLASMA_PANEL_HEIGHT} points (${shell.stderrText})`,
  })
  await waitFor(() => hasOwner(env, 'org.kde.StatusNotifierWatcher'), {
    timeoutMs: 20000,
    what: "kded's StatusNotifierWatcher",
  })
  return {
    stop: async () => {
      for (const child of [shell, kded, activities]) await stage.registry.stopTree(child.pid)
    },
  }
}
