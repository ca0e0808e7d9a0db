// The clock and one-shot timers the companion runs on, injected so tests can drive time exactly.

export interface Scheduler {
  now(): number
  setTimeout(fn: () => void, ms: number): number
  clearTimeout(id: number): void
}

export const browserScheduler: Scheduler = {
  now: () => Date.now(),
  setTimeout: (fn, ms) => window.setTimeout(fn, ms),
  clearTimeout: (id) => window.clearTimeout(id),
}

/** One pending callback at a time: setting it again replaces the previous one. */
export class TimerSlot {
  private id: number | null = null
  private due: number | null = null

  constructor(private readonly scheduler: Scheduler) {}

  set(ms: number, fn: () => void): void {
    this.clear()
    this.due = this.scheduler.now() + ms
    this.id = this.scheduler.setTimeout(() => {
      this.id = null
      this.due = null
      fn()
    }, ms)
  }

  clear(): void {
    if (this.id !== null) this.scheduler.clearTimeout(this.id)
    this.id = null
    this.due = null
  }

  /** When the pending callback is due on the scheduler's clock, or null when none is pending. */
  dueAt(): number | null {
    return this.due
  }
}
