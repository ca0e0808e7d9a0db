import { memo } from 'react'
import { layoutPixels } from './pixelGlyphs'

/** A short text in the pixel font, `unit` points per pixel, in the current text colour. */
export const PixelDigits = memo(function PixelDigits({ value, unit }: { value: string; unit: number }) {
  const { width, cells } = layoutPixels(value)
  const d = cells.map(([x, y]) => `M${x} ${y}h1v1h-1z`).join('')
  return (
    <svg
      role="timer"
      aria-label={value}
      width={width * unit}
      height={5 * unit}
      viewBox={`0 0 ${width} 5`}
      shapeRendering="crispEdges"
      style={{ display: 'block' }}
    >
      <path d={d} fill="currentColor" />
    </svg>
  )
})
