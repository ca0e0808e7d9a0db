// What the settings and statistics windows share: the 44-point header with the window's title, and
// the small capitalised heading over a group.

import { createContext, useContext, type MouseEvent, type ReactNode } from 'react'
import { secondaryAt } from '../kit/tokens'

/** How the window is moved from its header: the host's move, started while the button is down. */
export const WindowMoveContext = createContext<() => void>(() => {})

/** The header the window is dragged by, its title centred at the bottom. */
export function WindowHeader({ title }: { title: string }) {
  const startMove = useContext(WindowMoveContext)
  const onMouseDown = (event: MouseEvent) => {
    if (event.button !== 0) return
    event.preventDefault()
    startMove()
  }
  return (
    <header
      data-drag-region
      onMouseDown={onMouseDown}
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
