// Colours and font stacks of every view; the style sheet defines the same names as CSS variables.

import '../../assets/tokens.css'

export const colors = {
  background: '#09090b',
  surface: '#111113',
  primary: '#fff',
  secondary: '#a1a1aa',
  placeholder: '#71717a',
  success: '#30d158',
} as const

/** The secondary colour at `percent` % alpha. */
export const secondaryAt = (percent: number) => `rgb(161 161 170 / ${percent / 100})`
/** White at `percent` % alpha. */
export const whiteAt = (percent: number) => `rgb(255 255 255 / ${percent / 100})`
