// Calls the user back from a distracting application during a running focus session, and with
// "Hard block" on also hides it. While a session runs and the list has names, the guard looks at the
// application in front once the interval has passed, at once whenever another window becomes active,
// and again after each interval for as long as a listed application stays in front. An unlisted
// application in front costs nothing until the next change: no polling.

import type { Notice } from '../notices/noticeStore'
import { parseBlockedApps, readSetting, settings } from '../settings'
import type { TimerStatus } from '../timer/timerStore'

export const GUARD_POLL_MS = 3_000
export const GUARD_HARD_POLL_MS = 1_000
export const GUARD_NOTICE_GAP_MS = 30_000

export interface FocusGuardDeps {
  timer: {
    getState(): { status: TimerStatus }
    subscribe(
      listener: (next: { status: TimerStatus }, previous: { status: TimerStatus }) => void,
    ): () => void
  }
  getSetting(key: string): Promise<string | null>
  onStateChanged(cb: (key: string) => void): () => void
  /** The frontmost application's name; "" when there is none or it is one of our own windows. */
  frontmostApp(): Promise<string>
  /** Calls back whenever another window becomes active; returns the unsubscribe. */
  onFrontmostChanged(cb: () => void): () => void
  hideFrontmostApp(): Promise<unknown>
  showNotice(notice: Notice): void
  now(): number
  setTimeout: (fn: () => void, ms: number) => number
  clearTimeout: (id: number) => void
}

export function guardNotice(name: string, hardBlock: boolean): Notice {
  return hardBlock
    ? { kind: 'app', title: 'Not now', body: `${name} is blocked while you focus.` }
    : { kind: 'app', title: 'Back to work?', body: `${name} can wait — you're focusing.` }
}

/** Starts the guard; returns its stop. */
export function startFocusGuard(deps: FocusGuardDeps): () => void {
  let blocked: string[] = []
  let hardBlock = false
  let lastNoticeAt = 0
  let followUp: number | null = null
  let offFront: (() => void) | null = null
  // Each run of guarding has its own number, so a late answer from an ended run does nothing; within a
  // run, an answer older than one already acted on is stale (the window it names may be gone).
  let run = 0
  let asked = 0
  let answered = 0
  let loads = 0
  let stopped = false

  const cancelFollowUp = () => {
    if (followUp !== null) deps.clearTimeout(followUp)
    followUp = null
  }

  const lookLater = (mine: number) => {
    cancelFollowUp()
    followUp = deps.setTimeout(
      () => {
        followUp = null
        void look(mine)
      },
      hardBlock ? GUARD_HARD_POLL_MS : GUARD_POLL_MS,
    )
  }

  const look = async (mine: number) => {
    const question = ++asked
    let name: string
    try {
      name = await deps.frontmostApp()
    } catch {
      // No answer: try again after the interval, as if something listed were in front.
      if (mine === run && question > answered) lookLater(mine)
      return
    }
    if (mine !== run || question < answered) return
    answered = question
    const lower = name.toLowerCase()
    if (lower === '' || !blocked.some((b) => lower.includes(b))) {
      cancelFollowUp()
      return
    }
    if (hardBlock) deps.hideFrontmostApp().catch(() => {})
    const now = deps.now()
    if (now - lastNoticeAt > GUARD_NOTICE_GAP_MS) {
      lastNoticeAt = now
      deps.showNotice(guardNotice(name, hardBlock))
    }
    lookLater(mine)
  }

  const restart = () => {
    cancelFollowUp()
    offFront?.()
    offFront = null
    run += 1
    if (stopped || deps.timer.getState().status !== 'running' || blocked.length === 0) return
    const mine = run
    offFront = deps.onFrontmostChanged(() => void look(mine))
    lookLater(mine)
  }

  const load = async () => {
    const mine = ++loads
    const [list, flag] = await Promise.allSettled([
      deps.getSetting(settings.blockedApps.key),
      deps.getSetting(settings.hardBlock.key),
    ])
    // A newer reload has the fresher values; an unreadable value keeps the one before.
    if (stopped || mine !== loads) return
    if (list.status === 'fulfilled') blocked = parseBlockedApps(list.value)
    if (flag.status === 'fulfilled') hardBlock = readSetting(settings.hardBlock, flag.value)
    restart()
  }

  const offTimer = deps.timer.subscribe((next, previous) => {
    if (next.status !== previous.status) restart()
  })
  const offState = deps.onStateChanged((key) => {
    if (key === settings.blockedApps.key || key === settings.hardBlock.key) void load()
  })
  void load()

  return () => {
    stopped = true
    offTimer()
    offState()
    restart()
  }
}
