// Fixed spans of the wall clock, in milliseconds.

export const MINUTE_MS = 60_000
/** A fixed 24-hour step; calendar days are worked out from local midnights where they matter. */
export const DAY_MS = 86_400_000

/** The latest instant a JavaScript date can hold; stored instants beyond it are not instants. */
export const LAST_INSTANT_MS = 8.64e15
