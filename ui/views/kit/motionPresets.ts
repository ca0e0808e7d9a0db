// The springs and reveals every card view shares.

export const expandSpring = { type: 'spring', stiffness: 260, damping: 28, mass: 0.9 } as const
export const contentSpring = { type: 'spring', stiffness: 260, damping: 24, mass: 1 } as const
export const collapseSpring = { type: 'spring', duration: 0.24, bounce: 0 } as const

export const panelReveal = {
  hidden: { opacity: 0, scale: 0.985 },
  shown: { opacity: 1, scale: 1, transition: expandSpring },
} as const

/** Rows: hidden 7 points lower and blurred, shown in place after `delay` seconds. */
export function itemReveal(delay = 0) {
  return {
    initial: { opacity: 0, y: 7, filter: 'blur(3px)' },
    animate: { opacity: 1, y: 0, filter: 'blur(0px)', transition: { ...contentSpring, delay } },
  }
}

export function countdownReveal(delay = 0) {
  return {
    initial: { opacity: 0, y: 7 },
    animate: { opacity: 1, y: 0, transition: { ...contentSpring, delay } },
  }
}
