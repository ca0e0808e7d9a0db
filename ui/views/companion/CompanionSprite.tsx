import { memo } from 'react'
import { BREATH_ORIGIN, type BreathScale } from './breathing'
import { bodies, spriteColors, spriteFrame, type Frame, type Pixel } from './sprite'

const pixelRects = (pixels: readonly Pixel[]) =>
  pixels.map(([x, y], i) => <rect key={i} x={x} y={y} width={1} height={1} />)

/**
 * One frame of the companion as a crisp vector image `size` points wide: body, then face, both
 * breathing about the bottom centre, then the overlay, which does not breathe.
 */
export const CompanionSprite = memo(function CompanionSprite({
  frame,
  size,
  breath,
}: {
  frame: Frame
  size: number
  breath: BreathScale
}) {
  const { x: ox, y: oy } = BREATH_ORIGIN
  const breathing = breath.sx !== 1 || breath.sy !== 1
  return (
    <svg
      role="img"
      aria-label="Focus companion"
      width={size}
      height={(size * spriteFrame.height) / spriteFrame.width}
      viewBox={`${spriteFrame.x} ${spriteFrame.y} ${spriteFrame.width} ${spriteFrame.height}`}
      shapeRendering="crispEdges"
      style={{ display: 'block', overflow: 'visible' }}
    >
      <g
        data-part="breath"
        transform={
          breathing
            ? `translate(${ox} ${oy}) scale(${breath.sx} ${breath.sy}) translate(${-ox} ${-oy})`
            : undefined
        }
      >
        <g fill={spriteColors.body}>
          {bodies[frame.body].map(([x, y, width, height], i) => (
            <rect key={i} x={x} y={y} width={width} height={height} />
          ))}
        </g>
        <g fill={spriteColors.face}>{pixelRects(frame.face)}</g>
      </g>
      <g fill={spriteColors.overlay}>{pixelRects(frame.overlay)}</g>
    </svg>
  )
})
