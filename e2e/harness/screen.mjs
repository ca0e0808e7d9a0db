// Whole-screen screenshots and pixel reads.
import { execFile } from 'node:child_process'
import { mkdirSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { dirname, join } from 'node:path'
import { fileURLToPath } from 'node:url'
import { promisify } from 'node:util'

const run = promisify(execFile)
const script = fileURLToPath(new URL('../screenshot.sh', import.meta.url))
const pixelWatchScript = fileURLToPath(new URL('./pixel_watch.py', import.meta.url))

/** Resolves after the page has painted two more frames, so a screenshot is not stale. */
export async function twoFrames(webdriver) {
  await webdriver.executeAsyncScript(
    'const done = arguments[arguments.length - 1];' +
      'requestAnimationFrame(() => requestAnimationFrame(() => done(true)));',
  )
}

/**
 * Where screenshots are kept for looking at afterwards: `$OMBREL_SHOTS`, else a folder in the temporary
 * folder (which `make test` makes fresh for every run).
 */
export const shotsFolder = () => process.env.OMBREL_SHOTS ?? join(tmpdir(), 'ombrel-shots')

/** Screenshot of the whole screen of `display` into `path` (PNG); its folder is made when missing. */
export async function screenshot(display, path) {
  mkdirSync(dirname(path), { recursive: true })
  await run(script, [path], { env: { ...process.env, DISPLAY: display }, timeout: 20000 })
  return path
}

/** The [r, g, b] of one pixel of a PNG. */
export async function pixelAt(path, x, y) {
  const { stdout } = await run('convert', [path, '-crop', `1x1+${x}+${y}`, '-depth', '8', 'txt:-'])
  const match = stdout.match(/\((\d+),(\d+),(\d+)/)
  if (!match) throw new Error(`no pixel at ${x},${y} in ${path}: ${stdout}`)
  return match.slice(1, 4).map(Number)
}

// ImageMagick's `format` of the pixels of a rectangle of a PNG lighter than `threshold`, those of the colour
// `except` (a backdrop brighter than what is measured) left out.
async function measureLight(path, { x, y, width, height }, { threshold = '50%', except = null }, format) {
  const { stdout } = await run('convert', [
    path,
    '-crop',
    `${width}x${height}+${x}+${y}`,
    '+repage',
    ...(except ? ['-fuzz', '10%', '-fill', 'black', '-opaque', except] : []),
    '-colorspace',
    'gray',
    '-threshold',
    threshold,
    '-format',
    format,
    'info:',
  ])
  return stdout.trim()
}

/**
 * How many pixels of the rectangle { x, y, width, height } of a PNG are lighter than `threshold` (mid-grey),
 * not counting those of the colour `except` (a backdrop brighter than what is counted).
 */
export async function lightPixels(path, rect, options = {}) {
  return Number(await measureLight(path, rect, options, '%[fx:round(mean*w*h)]'))
}

/**
 * The box { left, right, top, bottom } (right and bottom exclusive, in the PNG's coordinates) of the pixels
 * of the rectangle { x, y, width, height } lighter than `threshold`, not counting those of the colour
 * `except`.
 */
export async function lightBox(path, rect, options = {}) {
  const [w, h, bx, by] = (await measureLight(path, rect, options, '%@'))
    .match(/(\d+)x(\d+)\+(\d+)\+(\d+)/)
    .slice(1)
    .map(Number)
  return { left: rect.x + bx, right: rect.x + bx + w, top: rect.y + by, bottom: rect.y + by + h }
}

/** Pixels of the PNGs `a` and `b` whose colours differ by more than `fuzz`. */
export async function differingPixels(a, b, fuzz) {
  try {
    const { stderr } = await run('compare', ['-metric', 'AE', '-fuzz', fuzz, a, b, 'null:'])
    return Number(stderr.trim())
  } catch (error) {
    // compare exits 1 when the images differ; the count is still on stderr.
    if (error.code === 1) return Number(String(error.stderr).trim())
    throw error
  }
}

/**
 * Watches `points` of the screen for `ms` and resolves with every moment one of them was not dark
 * ("<ms> <x>,<y> <r> <g> <b>") and the number of samples taken.
 */
export async function watchDarkPoints(display, ms, points) {
  const { stdout } = await run(
    '/usr/bin/python3',
    [pixelWatchScript, String(ms / 1000), ...points.map(({ x, y }) => `${x},${y}`)],
    {
      env: { ...process.env, DISPLAY: display },
      timeout: ms + 20000,
    },
  )
  const lines = stdout.trim().split('\n')
  const samples = Number(lines.pop().replace('samples ', ''))
  return { lapses: lines, samples }
}
