import { memo, type CSSProperties, type Ref } from 'react'

/** A countdown text in the timer font. */
export const TimerText = memo(function TimerText({
  text,
  size,
  style,
  baselineRef,
  hidden = false,
}: {
  text: string
  size: number
  style?: CSSProperties
  /** An empty mark sitting on the text's baseline, for measuring where the text is drawn. */
  baselineRef?: Ref<HTMLSpanElement>
  /** Left out of the accessible tree, where something else speaks for it. */
  hidden?: boolean
}) {
  return (
    <span
      role="timer"
      aria-label={text}
      aria-hidden={hidden || undefined}
      className="timer-text"
      style={{ fontSize: size, ...style }}
    >
      {text}
      {baselineRef && <span ref={baselineRef} style={{ display: 'inline-block', width: 0, height: 0 }} />}
    </span>
  )
})
