// The global timers (Vitest's fake ones where a test installs them) in the shape the engine's deps
// take: number ids, as a browser window gives. A Node timer turns into its id and is cleared by it.

export const globalTimers = {
  setTimeout: (fn: () => void, ms: number) => Number(setTimeout(fn, ms)),
  clearTimeout: (id: number) => clearTimeout(id),
  setInterval: (fn: () => void, ms: number) => Number(setInterval(fn, ms)),
  clearInterval: (id: number) => clearInterval(id),
}
