// One running app per test file: a fresh stage, the binary launched through
// WebKitWebDriver, and a teardown that leaves no process behind.
import { existsSync } from 'node:fs'
import { after, afterEach, before } from 'node:test'
import { launchApp, quitApp } from './driver.mjs'
import { waitForSettledApp } from './page.mjs'
import { appBinary, startStage } from './stage.mjs'

/**
 * Registers before/after hooks and returns a holder whose fields are filled in
 * once the app is up: { stage, webdriver, appPid, initialState, prepared, launched }.
 * `beforeLaunch(stage)` runs on the stage before the app starts (a desktop
 * service the app should find there); its result is kept as `prepared`.
 * `afterLaunch(ctx)` runs once the app is up, in the same hook (a second top-level `before` beside this
 * one may run before the app exists); its result is kept as `launched`.
 * `binaryFrom(prepared)` names another executable to launch, such as a scratch copy.
 * `stage` holds startStage's options (the window manager, whether a compositor runs).
 */
export function useApp({ args = [], beforeLaunch, afterLaunch, binaryFrom, stage: stageOptions } = {}) {
  const ctx = {}
  before(async () => {
    const binary = appBinary()
    if (!existsSync(binary))
      throw new Error(`no app binary at ${binary}: build the host first or set OMBREL_BIN`)
    ctx.stage = await startStage(stageOptions)
    try {
      if (beforeLaunch) ctx.prepared = await beforeLaunch(ctx.stage)
      const app = await launchApp(ctx.stage, { binary: binaryFrom?.(ctx.prepared) ?? binary, args })
      ctx.app = app
      ctx.webdriver = app.webdriver
      ctx.appPid = app.appPid
      ctx.initialState = await waitForSettledApp(app.webdriver)
      ctx.mainHandle = await app.webdriver.getWindowHandle()
      if (afterLaunch) ctx.launched = await afterLaunch(ctx)
    } catch (error) {
      await quitApp(ctx.app)
      await ctx.stage.stop()
      ctx.stage = null
      throw error
    }
  })
  // A case that failed half-way must not hand its open windows to the next one.
  afterEach(async () => {
    if (ctx.webdriver && ctx.mainHandle) await closeOtherWindows(ctx.webdriver, ctx.mainHandle)
  })
  after(async () => {
    await quitApp(ctx.app)
    await ctx.stage?.stop()
  })
  return ctx
}

/** Closes every window the driver sees but `main`, and drives `main` again. */
export async function closeOtherWindows(webdriver, main) {
  try {
    for (const handle of await webdriver.getAllWindowHandles()) {
      if (handle === main) continue
      await webdriver.switchTo().window(handle)
      await webdriver.close()
    }
    await webdriver.switchTo().window(main)
  } catch {
    // An app that no longer answers is the next case's failure to report, not this clean-up's.
  }
}
