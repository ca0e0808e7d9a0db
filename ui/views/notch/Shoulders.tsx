const SHOULDER_SIZE = 10

/** The two pieces that curve the body's sides out into the top edge, like the notch's own shoulders. */
export function Shoulders() {
  const piece = {
    position: 'absolute',
    top: 0,
    width: SHOULDER_SIZE,
    height: SHOULDER_SIZE,
    pointerEvents: 'none',
  } as const
  return (
    <>
      <div
        aria-hidden="true"
        data-shoulder="left"
        style={{
          ...piece,
          left: -SHOULDER_SIZE,
          background: 'radial-gradient(circle at 0 100%, transparent 9.5px, #000 10px)',
        }}
      />
      <div
        aria-hidden="true"
        data-shoulder="right"
        style={{
          ...piece,
          right: -SHOULDER_SIZE,
          background: 'radial-gradient(circle at 100% 100%, transparent 9.5px, #000 10px)',
        }}
      />
    </>
  )
}
