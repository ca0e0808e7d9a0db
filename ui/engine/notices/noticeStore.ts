// The notice that pops out of the notch: whether one may be shown now, for how long, and what
// replaces it. One store per main window; there is no queue, a replaced notice is gone.

import { createStore } from 'zustand/vanilla'
import { readSetting, settings } from '../settings'

export interface Notice {
  /**
   * "update" and "update-check" from the host, "app" from the focus guard; other kinds show like an
   * ordinary notice.
   */
  kind: string
  title: string
  body?: string
  version?: string
}

export interface NoticeState {
  active: Notice | null
  enabled: boolean
  /** When the last notice was accepted, ms since the epoch. */
  lastAt: number
}

/** The host's answer to a check the user asked for that installed nothing. */
export const UPDATE_CHECK_KIND = 'update-check'
/** The program's own word about its storage: it neither waits for the cooldown nor starts it. */
export const STORAGE_NOTICE_KIND = 'storage'

export const NOTICE_COOLDOWN_MS = 60_000
export const NOTICE_AUTO_DISMISS_MS = 7_000
export const NOTICE_EXPAND_DELAY_MS = 180

export interface NoticeStoreDeps {
  getSetting(key: string): Promise<string | null>
  jump(): void
  expand(): void
  collapse(): void
  now(): number
  setTimeout: (fn: () => void, ms: number) => number
  clearTimeout: (id: number) => void
}

export function createNoticeStore(deps: NoticeStoreDeps) {
  const store = createStore<NoticeState>()(() => ({ active: null, enabled: true, lastAt: 0 }))
  const timers = new Set<number>()
  const after = (ms: number, fn: () => void) => {
    const id = deps.setTimeout(() => {
      timers.delete(id)
      fn()
    }, ms)
    timers.add(id)
  }

  const dismiss = (): void => {
    if (store.getState().active === null) return
    store.setState({ active: null })
    deps.collapse()
  }

  return {
    getState: store.getState,
    subscribe: (listener: (next: NoticeState, previous: NoticeState) => void) => store.subscribe(listener),

    /** Reads "Companion pop-ups"; a failed read keeps the current switch. */
    async loadEnabled(): Promise<void> {
      const text = await deps.getSetting(settings.pushesEnabled.key)
      store.setState({ enabled: readSetting(settings.pushesEnabled, text) })
    },

    show(notice: Notice): void {
      const { enabled, lastAt } = store.getState()
      // The answer to the user's own "Check for Updates…" comes whatever the switch and the cooldown
      // say, and leaves the cooldown to the companion's notices.
      const answer = notice.kind === UPDATE_CHECK_KIND
      if (!enabled && !answer) return
      const now = deps.now()
      const passing = notice.kind !== 'update'
      // Neither an answer the user asked for nor a word about storage is a companion's notice: a
      // companion's notice held back by a warning would be lost, and a warning held back worse.
      const companions = !answer && notice.kind !== STORAGE_NOTICE_KIND
      if (passing && companions && now - lastAt < NOTICE_COOLDOWN_MS) return
      // A record of our own, so the expiry below recognises this very showing and no equal one.
      const shown: Notice = { ...notice }
      store.setState(companions ? { active: shown, lastAt: now } : { active: shown })
      deps.jump()
      // A notice gone before its opening (Escape, a lost focus, a recovery) must not open an empty card.
      after(NOTICE_EXPAND_DELAY_MS, () => {
        if (store.getState().active === shown) deps.expand()
      })
      if (passing) {
        after(NOTICE_AUTO_DISMISS_MS, () => {
          if (store.getState().active === shown) dismiss()
        })
      }
    },

    dismiss,

    /** Takes away a shown notice of `kind` and leaves the surface as it is: the user asked for the card it covers. */
    withdraw(kind: string): void {
      if (store.getState().active?.kind === kind) store.setState({ active: null })
    },

    /** Cancels the pending delays when the window goes away. */
    stop(): void {
      timers.forEach((id) => deps.clearTimeout(id))
      timers.clear()
    },
  }
}

export type NoticeStore = ReturnType<typeof createNoticeStore>
