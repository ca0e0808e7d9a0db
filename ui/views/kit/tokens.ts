// Colour helpers of every view; the colours and font stacks themselves are CSS variables (tokens.css).

import '../../assets/tokens.css'

/** The secondary colour at `percent` % alpha. */
export const secondaryAt = (percent: number) => `rgb(161 161 170 / ${percent / 100})`
/** White at `percent` % alpha. */
export const whiteAt = (percent: number) => `rgb(255 255 255 / ${percent / 100})`
