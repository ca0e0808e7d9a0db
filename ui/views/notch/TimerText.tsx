import { memo, type CSSProperties, type Ref } from 'react'

/** A countdown text in the timer font. */
export const TimerText = memo(function TimerText({
  text,
  size,
  style,
  baselineRef,
}: {
  text: string
  size: number
  style?: CSSProperties
  /** An empty mark sitting on the text's baseline, for measuring where the text is drawn. */
  baselineRef?: Ref<HTMLSpanElement>
}) {
  return (
    <span role="timer" aria-label={text} className="timer-text" style={{ fontSize: size, ...style }}>
      {text}
      {baselineRef && <span ref={baselineRef} style={{ display: 'inline-block', width: 0, height: 0 }} />}
    </span>
  )
})
