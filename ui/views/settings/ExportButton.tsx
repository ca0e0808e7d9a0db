import { Check, Download } from 'lucide-react'

/** Writes every table to Downloads; says so for a moment once the host confirms. */
export function ExportButton({ confirmed, onPress }: { confirmed: boolean; onPress: () => void }) {
  const Icon = confirmed ? Check : Download
  return (
    <button
      type="button"
      className="hover-primary"
      onClick={onPress}
      style={{
        height: 28,
        padding: '0 12px',
        borderRadius: 999,
        display: 'flex',
        alignItems: 'center',
        gap: 6,
        background: 'rgb(255 255 255 / 0.06)',
        fontSize: 11,
        fontWeight: 500,
        color: 'var(--color-secondary)',
      }}
    >
      <Icon size={12} strokeWidth={2} aria-hidden />
      {confirmed ? 'Saved to Downloads' : 'Export…'}
    </button>
  )
}
