import type { ReactNode } from 'react'

/** A label on the left that never shrinks, its control on the right. */
export function SettingsRow({ label, children }: { label?: string; children: ReactNode }) {
  return (
    <div style={{ minHeight: 28, display: 'flex', alignItems: 'center', gap: 16 }}>
      {label !== undefined && <span style={{ fontSize: 13, flexShrink: 0 }}>{label}</span>}
      <div
        style={{
          flex: '1 1 auto',
          minWidth: 0,
          display: 'flex',
          alignItems: 'center',
          justifyContent: 'flex-end',
        }}
      >
        {children}
      </div>
    </div>
  )
}
