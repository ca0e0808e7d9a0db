// What the settings and statistics windows share: the 44-point header with the window's title, and
// the small capitalised heading over a group.

import type { ReactNode } from 'react'
import { secondaryAt } from '../notch/tokens'

/** The header the window is dragged by, its title centred at the bottom. */
export function WindowHeader({ title }: { title: string }) {
  return (
    <header
      data-drag-region
      style={{
        height: 44,
        flex: 'none',
        display: 'flex',
        alignItems: 'flex-end',
        justifyContent: 'center',
      }}
    >
      <h1
        style={{
          margin: '0 0 4px',
          fontSize: 10,
          fontWeight: 700,
          letterSpacing: '0.025em',
          textTransform: 'uppercase',
        }}
      >
        {title}
      </h1>
    </header>
  )
}

/** A group's heading: monospaced capitals, half the secondary colour. */
export function GroupHeading({ children }: { children: ReactNode }) {
  return (
    <h2
      style={{
        margin: 0,
        fontFamily: 'var(--font-mono)',
        fontSize: 10,
        fontWeight: 400,
        letterSpacing: '0.2em',
        textTransform: 'uppercase',
        color: secondaryAt(50),
      }}
    >
      {children}
    </h2>
  )
}
