import { memo, type CSSProperties } from 'react'

/** A countdown text in the timer font. */
export const TimerText = memo(function TimerText({
  text,
  size,
  style,
}: {
  text: string
  size: number
  style?: CSSProperties
}) {
  return (
    <span role="timer" aria-label={text} className="timer-text" style={{ fontSize: size, ...style }}>
      {text}
    </span>
  )
})
