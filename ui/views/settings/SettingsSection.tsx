import type { ReactNode } from 'react'
import { secondaryAt } from '../notch/tokens'

/** A titled column of rows. */
export function SettingsSection({ title, children }: { title: string; children: ReactNode }) {
  return (
    <section aria-label={title} style={{ display: 'flex', flexDirection: 'column', gap: 14 }}>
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
        {title}
      </h2>
      {children}
    </section>
  )
}
