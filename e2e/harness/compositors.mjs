// Wayland sessions for a stage: a compositor with its Xwayland (where the app runs today, through GDK's X11
// backend), its Wayland socket (for native windows), and the input and screenshots a person's desktop would
// give. kwin_wayland and mutter show their scene in a window on an Xvfb of the stage's size, whose pointer and
// keys (xdotool) are real input to them; sway runs headless, with a virtual pointer, wtype and grim.
import { execFile } from 'node:child_process'
import { chmodSync, copyFileSync, mkdirSync, writeFileSync } from 'node:fs'
import { userInfo } from 'node:os'
import { isAbsolute, join } from 'node:path'
import { fileURLToPath } from 'node:url'
import { promisify } from 'node:util'
import { SCREEN, startXvfb, xrun } from './display.mjs'
import { movers } from './notch.mjs'
import { waitForLine } from './procs.mjs'
import { screenshot } from './screen.mjs'

const run = promisify(execFile)
const here = (name) => fileURLToPath(new URL(`./${name}`, import.meta.url))
const SESSION_LINE = /^session PID=(\d+) DISPLAY=(\S+) XAUTHORITY=(\S*) WAYLAND_DISPLAY=(\S+)$/

/** Input through the pointer and keyboard of the Xvfb a nested compositor shows its scene on. */
function outerXInput(outerDisplay) {
  return {
    // A warp beside the place, then a short step onto it through the XTest device: a nested mutter does
    // not see a warp, and lands a long relative move elsewhere.
    move: async (x, y) => {
      await movers.warp(outerDisplay, { x: x - 5, y: y - 5 })
      await movers.xtest(outerDisplay, { x, y })
    },
    click: (button = 1) => xrun(outerDisplay, 'xdotool', ['click', String(button)]),
    type: (text) => xrun(outerDisplay, 'xdotool', ['type', '--delay', '30', text]),
    key: (name) => xrun(outerDisplay, 'xdotool', ['key', name]),
  }
}

/** Waits for what the session program prints on the compositor's output, and adopts that program. */
async function sessionFrom(registry, child, runtimeDir, what) {
  const [, pid, display, xauthority, wayland] = await waitForLine(
    child,
    child.stdout,
    SESSION_LINE,
    60000,
    what,
  )
  registry.adoptTree(Number(pid))
  return {
    display,
    xauthority: xauthority || null,
    // An absolute socket path reaches the compositor whatever runtime folder a client has.
    waylandDisplay: isAbsolute(wayland) ? wayland : join(runtimeDir, wayland),
  }
}

/**
 * Starts a compositor that shows its scene in a window on an Xvfb of its own: `args(outerDisplay)` come
 * before the session program, `env` is added to the stage's.
 */
async function startNested(registry, { root, env }, { name, command, args, env: ownEnv }) {
  const outerDisplay = await startXvfb(registry)
  const runtimeDir = join(root, `${name}-runtime`)
  mkdirSync(runtimeDir, { mode: 0o700 })
  const child = registry.spawn(
    name,
    command,
    [...args(outerDisplay), here('report_session.sh'), userInfo().username],
    { env: { ...env, ...ownEnv, DISPLAY: outerDisplay, XDG_RUNTIME_DIR: runtimeDir } },
  )
  const session = await sessionFrom(registry, child, runtimeDir, name)
  return {
    ...session,
    outerDisplay,
    input: outerXInput(outerDisplay),
    screenshot: (path) => screenshot(outerDisplay, path),
  }
}

function startKwin(registry, stage) {
  // The installed executable carries file capabilities a sandbox may refuse to run; a plain copy runs.
  // It must keep its name: its built-in Qt platform plugin loads only in an executable named kwin_wayland.
  const binDir = join(stage.root, 'kwin-bin')
  mkdirSync(binDir)
  const binary = join(binDir, 'kwin_wayland')
  copyFileSync('/usr/bin/kwin_wayland', binary)
  chmodSync(binary, 0o755)
  // Maximized windows without a title bar: a native window then starts at the output's top-left corner.
  mkdirSync(stage.env.XDG_CONFIG_HOME, { recursive: true })
  writeFileSync(join(stage.env.XDG_CONFIG_HOME, 'kwinrc'), '[Windows]\nBorderlessMaximizedWindows=true\n')
  const { width, height } = SCREEN
  return startNested(registry, stage, {
    name: 'kwin_wayland',
    command: binary,
    args: (outerDisplay) => [
      '--x11-display',
      outerDisplay,
      '--width',
      String(width),
      '--height',
      String(height),
      '--xwayland',
      '--no-lockscreen',
      '--socket',
      'wayland-ombrel',
    ],
    env: { KWIN_WAYLAND_NO_PERMISSION_CHECKS: '1', QT_QUICK_BACKEND: 'software' },
  })
}

function startMutter(registry, stage) {
  const { width, height } = SCREEN
  return startNested(registry, stage, {
    name: 'mutter',
    command: 'mutter',
    args: () => ['--nested', '--wayland', '--sm-disable', '--wayland-display', 'wayland-ombrel', '--'],
    // The size of its window on the outer display, which is its one output.
    env: { MUTTER_DEBUG_DUMMY_MODE_SPECS: `${width}x${height}` },
  })
}

/**
 * Sends the virtual pointer's commands one at a time, each resolving once the compositor has it.
 * `virtual_pointer.py` answers "ok" for each line.
 */
function virtualPointer(registry, env) {
  const child = registry.spawn(
    'virtual pointer',
    '/usr/bin/python3',
    [here('virtual_pointer.py'), String(SCREEN.width), String(SCREEN.height)],
    { env, stdio: ['pipe', 'pipe', 'pipe'] },
  )
  const ready = waitForLine(child, child.stdout, /^ready$/, 10000, 'virtual pointer')
  let queue = ready
  const send = (line) => {
    queue = queue.then(() => {
      const answered = waitForLine(child, child.stdout, /^(ok|error .*)$/, 10000, `virtual pointer "${line}"`)
      child.stdin.write(`${line}\n`)
      return answered.then(([answer]) => {
        if (answer !== 'ok') throw new Error(`virtual pointer "${line}": ${answer}`)
      })
    })
    return queue
  }
  return { ready, send }
}

async function startSway(registry, { root, env }) {
  // sway refuses to run as root: it runs as nobody, in folders nobody owns; the stage's other programs are
  // root, which reaches nobody's Wayland socket and is let into its Xwayland by name.
  chmodSync(root, 0o711)
  const swayDir = join(root, 'sway')
  const runtimeDir = join(swayDir, 'runtime')
  mkdirSync(runtimeDir, { recursive: true, mode: 0o700 })
  const reporter = join(swayDir, 'report_session.sh')
  copyFileSync(here('report_session.sh'), reporter)
  chmodSync(reporter, 0o755)
  const config = join(swayDir, 'config')
  writeFileSync(
    config,
    [
      `output HEADLESS-1 resolution ${SCREEN.width}x${SCREEN.height}`,
      'default_border none',
      'xwayland enable',
      // The reporter's first X request starts Xwayland, which sway starts on demand.
      `exec ${reporter} ${userInfo().username}`,
      '',
    ].join('\n'),
  )
  chmodSync(swayDir, 0o755)
  chmodSync(config, 0o644)
  await run('chown', ['-R', 'nobody', swayDir])
  const sway = registry.spawn('sway', 'runuser', [
    '-u',
    'nobody',
    '--',
    'env',
    '-i',
    `HOME=${swayDir}`,
    `XDG_RUNTIME_DIR=${runtimeDir}`,
    'WLR_BACKENDS=headless',
    'WLR_LIBINPUT_NO_DEVICES=1',
    'WLR_RENDERER=pixman',
    `PATH=${process.env.PATH}`,
    'sway',
    '-c',
    config,
  ])
  const session = await sessionFrom(registry, sway, runtimeDir, 'sway')
  const waylandEnv = { ...env, WAYLAND_DISPLAY: session.waylandDisplay }
  // A headless seat has no pointer until a client of the virtual-pointer protocol makes one.
  const pointer = virtualPointer(registry, waylandEnv)
  await pointer.ready
  // Nor a keyboard: each wtype brings its own and takes it away when it exits, and a client that had none
  // misses the first key while it makes its own. A wtype that waits a day keeps one on the seat.
  registry.spawn('seat keyboard', 'wtype', ['-s', String(24 * 3600 * 1000)], { env: waylandEnv })
  const wtype = (args) => run('wtype', args, { env: waylandEnv, timeout: 20000 })
  return {
    ...session,
    input: {
      move: (x, y) => pointer.send(`move ${x} ${y}`),
      click: (button = 1) => pointer.send(`click ${button}`),
      type: (text) => wtype(['-d', '30', text]),
      key: (name) => wtype(['-k', name]),
    },
    screenshot: (path) => run('grim', [path], { env: waylandEnv, timeout: 20000 }),
  }
}

/** The Wayland compositors a stage can run, by name. */
export const COMPOSITORS = { kwin_wayland: startKwin, sway: startSway, mutter: startMutter }

/**
 * Starts `name` for a stage (its folder `root`, and the environment with the stage's bus); resolves with
 * { display, xauthority, waylandDisplay, outerDisplay?, input: { move, click, type, key }, screenshot }.
 */
export function startCompositor(registry, name, { root, env }) {
  const start = COMPOSITORS[name]
  if (!start) throw new Error(`unknown compositor ${name}`)
  return start(registry, { root, env })
}
