// How long a failed database step waits before it is tried again: half a second after the first
// failure, doubling with each further one, never more than 30 seconds.

const FIRST_MS = 500
const LONGEST_MS = 30_000

/** The wait after `failures` failures in a row (1 or more). */
export const retryDelayMs = (failures: number): number => Math.min(LONGEST_MS, FIRST_MS * 2 ** (failures - 1))

export const waitMs = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms))
