// Talking to the host from inside the app's page, exactly as the interface does:
// through the `ombrel` script message handler, whose promise carries the reply.
import { waitFor } from './procs.mjs'

// Runs in the page. Resolves with the reply as JSON text, or with the rejection
// reduced to its text the way the interface's transport does.
const CALL_SCRIPT = `
  const [cmd, args, done] = arguments;
  const text = (e) => typeof e === 'string' ? e : e instanceof Error ? e.message : JSON.stringify(e);
  try {
    window.webkit.messageHandlers.ombrel.postMessage({ cmd, args }).then(
      // The host answers with the reply's JSON text, which keeps its member order.
      (value) => done({ ok: true, json: typeof value === 'string' ? value : 'not text: ' + String(value) }),
      (error) => done({ ok: false, error: text(error), kind: typeof error }),
    );
  } catch (error) {
    done({ ok: false, error: 'postMessage threw: ' + text(error), kind: 'throw' });
  }
`

/**
 * Sends a command from the page. Resolves with { ok: true, json } where `json`
 * is the reply's JSON text (member order as the host wrote it), or
 * { ok: false, error } with the rejection text.
 */
export function hostCall(webdriver, cmd, args = {}) {
  return webdriver.executeAsyncScript(CALL_SCRIPT, cmd, args)
}

/** Like hostCall, but resolves with the parsed reply and throws on rejection. */
export async function hostValue(webdriver, cmd, args = {}) {
  const reply = await hostCall(webdriver, cmd, args)
  if (!reply.ok) throw new Error(`${cmd} rejected: ${reply.error}`)
  return JSON.parse(reply.json)
}

/** The host's zone and status text, as the automation build exposes them. */
export function automationState(webdriver) {
  return hostValue(webdriver, 'shell:automation.state')
}

/** Waits until the host's hit zone is `width` wide. */
export async function zoneWidthBecomes(webdriver, width, what, { timeoutMs = 10000 } = {}) {
  let zone = null
  await waitFor(
    async () => {
      zone = (await automationState(webdriver)).zone
      return zone.width === width
    },
    { timeoutMs, what },
  ).catch((error) => {
    // Where the zone hung and how wide it was tells a missed hover from a zone in the wrong place.
    throw new Error(`${error.message} (zone ${JSON.stringify(zone)})`, { cause: error })
  })
}

/**
 * Waits until the interface has installed its event receiver and the host's
 * state has stopped changing (the interface sets the zone and status at start),
 * so that later comparisons see only what a test did.
 */
export async function waitForSettledApp(webdriver) {
  await waitFor(() => webdriver.executeScript('return typeof window.__ombrelShell?.emit === "function"'), {
    timeoutMs: 20000,
    intervalMs: 100,
    what: 'the page to install window.__ombrelShell',
  })
  let previous = null
  return waitFor(
    async () => {
      const now = JSON.stringify(await automationState(webdriver))
      const settled = now === previous
      previous = now
      return settled && JSON.parse(now)
    },
    { timeoutMs: 20000, intervalMs: 500, what: 'the host state to settle' },
  )
}

/**
 * Clicks what `locator` finds in the page as soon as a person could: a card that is still revealing clips
 * its controls (the page never scrolls to show them), and WebDriver refuses a click on a control it cannot
 * reach.
 */
export async function clickOnceReachable(webdriver, locator, what) {
  let refusal = null
  await waitFor(
    async () => {
      try {
        await (await webdriver.findElement(locator)).click()
        return true
      } catch (error) {
        if (error.name !== 'ElementNotInteractableError' && error.name !== 'NoSuchElementError') throw error
        refusal = error
        return false
      }
    },
    { timeoutMs: 15000, what: `${what}${refusal ? ` (${refusal.name})` : ''}` },
  )
}
