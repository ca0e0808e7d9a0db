// How a companion lends itself to whoever draws it while the page sleeps (the notch's resting wings):
// it hands over where its engine stood and takes back over from where the other's picture stood.

import type { EnginePosition } from './companionEngine'
import type { CompanionInputs } from './companionPlayer'

/** A seated companion, as the one drawing it in the page's stead sees it. */
export interface CompanionSeat {
  inputs(): CompanionInputs
  size: number
  pixelRatio: number
  /** Stops the page's own engine (its last picture stays drawn); where it stood, or null if none ran. */
  sleep(): EnginePosition | null
  /** Runs the page's engine again, carrying on from `from` as it stood with `inputs`. */
  wake(from: EnginePosition, inputs: CompanionInputs): void
}

/** Where a companion can take a seat: the part of the resting wings a companion talks to. */
export interface CompanionSeating {
  /** The companion takes its seat; returns its leaving. */
  seat(seat: CompanionSeat): () => void
  /** What the seated companion plays for changed while it sleeps. */
  companionChanged(): void
}
