import type { ReactNode } from 'react'
import { GroupHeading } from '../secondary/WindowChrome'

/** A titled column of rows. */
export function SettingsSection({ title, children }: { title: string; children: ReactNode }) {
  return (
    <section aria-label={title} style={{ display: 'flex', flexDirection: 'column', gap: 14 }}>
      <GroupHeading>{title}</GroupHeading>
      {children}
    </section>
  )
}
