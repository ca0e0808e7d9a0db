import { PixelDigits } from '../kit/PixelDigits'
import { secondaryAt } from '../kit/tokens'

/** One figure in the pixel font over its label. */
// `spoken` is the tile as one sentence ("3 sessions today"): read apart, the pixel figure and its caption
// were two fragments ("1d", "Streak"). A paragraph, since WebKit folds a bare span's text into the tile.
export function StatTile({ label, value, spoken }: { label: string; value: string; spoken: string }) {
  return (
    <div data-tile={label} style={{ display: 'flex', flexDirection: 'column', gap: 8, minWidth: 0 }}>
      <p className="visually-hidden">{spoken}</p>
      <PixelDigits value={value} unit={3} role="img" hidden />
      <div aria-hidden="true" style={{ fontSize: 10, color: secondaryAt(70) }}>
        {label}
      </div>
    </div>
  )
}
