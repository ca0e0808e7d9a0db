import { PixelDigits } from '../kit/PixelDigits'
import { secondaryAt } from '../kit/tokens'

/** One figure in the pixel font over its label. */
export function StatTile({ label, value }: { label: string; value: string }) {
  return (
    <div data-tile={label} style={{ display: 'flex', flexDirection: 'column', gap: 8, minWidth: 0 }}>
      <PixelDigits value={value} unit={3} role="img" />
      <div style={{ fontSize: 10, color: secondaryAt(70) }}>{label}</div>
    </div>
  )
}
