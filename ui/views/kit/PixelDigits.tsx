import { memo } from 'react'
import { layoutPixels } from './pixelGlyphs'

/**
 * A short text in the pixel font, `unit` points per pixel, in the current text colour. A countdown
 * is a timer to assistive technology; a figure that stands still is an image of its text.
 */
export const PixelDigits = memo(function PixelDigits({
  value,
  unit,
  role = 'timer',
  hidden = false,
}: {
  value: string
  unit: number
  role?: 'timer' | 'img'
  /** Left out of the accessible tree, where a sentence beside it says the figure. */
  hidden?: boolean
}) {
  const { width, cells } = layoutPixels(value)
  const d = cells.map(([x, y]) => `M${x} ${y}h1v1h-1z`).join('')
  return (
    <svg
      role={role}
      aria-label={value}
      aria-hidden={hidden || undefined}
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
