import { Minus, Plus } from 'lucide-react'
import { motion } from 'motion/react'
import { useLayoutEffect, useRef, type ReactNode, type Ref } from 'react'
import { whiteAt } from '../kit/tokens'

function StepButton({
  label,
  disabled,
  onPress,
  children,
  ref,
}: {
  label: string
  disabled: boolean
  onPress: () => void
  children: ReactNode
  ref: Ref<HTMLButtonElement>
}) {
  return (
    <motion.button
      ref={ref}
      type="button"
      aria-label={label}
      disabled={disabled}
      className="hover-primary"
      whileTap={disabled ? {} : { scale: 0.9 }}
      onClick={onPress}
      style={{
        width: 28,
        height: 28,
        flex: 'none',
        borderRadius: 14,
        display: 'flex',
        alignItems: 'center',
        justifyContent: 'center',
        background: whiteAt(6),
        boxShadow: `inset 0 1px 0 ${whiteAt(6)}`,
        color: 'var(--color-secondary)',
        opacity: disabled ? 0.3 : 1,
      }}
    >
      {children}
    </motion.button>
  )
}

/** A size in pixels, moved a step at a time within its bounds. */
export function Stepper({
  label,
  value,
  min,
  max,
  onStep,
}: {
  label: string
  value: number
  min: number
  max: number
  onStep: (direction: -1 | 1) => void
}) {
  const minus = useRef<HTMLButtonElement>(null)
  const plus = useRef<HTMLButtonElement>(null)
  const atMin = value <= min
  const atMax = value >= max
  // A button that turns disabled under keyboard focus would drop the focus to the page: hand it to
  // the other button before the browser does.
  useLayoutEffect(() => {
    if (atMin && document.activeElement === minus.current) plus.current?.focus()
    if (atMax && document.activeElement === plus.current) minus.current?.focus()
  }, [atMin, atMax])

  return (
    <div role="group" aria-label={label} style={{ display: 'flex', alignItems: 'center' }}>
      <StepButton
        label={`Decrease ${label.toLowerCase()}`}
        ref={minus}
        disabled={atMin}
        onPress={() => onStep(-1)}
      >
        <Minus size={12} strokeWidth={2} />
      </StepButton>
      {/* Read out as it changes: a press of a step button says only the button's name otherwise. */}
      <span
        aria-live="polite"
        aria-atomic="true"
        data-stepper-value
        style={{
          width: 48,
          textAlign: 'center',
          fontSize: 12,
          fontWeight: 600,
          fontVariantNumeric: 'tabular-nums',
        }}
      >
        <span className="visually-hidden">{label} </span>
        {value}px
      </span>
      <StepButton
        ref={plus}
        label={`Increase ${label.toLowerCase()}`}
        disabled={atMax}
        onPress={() => onStep(1)}
      >
        <Plus size={12} strokeWidth={2} />
      </StepButton>
    </div>
  )
}
