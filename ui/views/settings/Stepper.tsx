import { Minus, Plus } from 'lucide-react'
import { motion } from 'motion/react'
import type { ReactNode } from 'react'
import { whiteAt } from '../notch/tokens'

function StepButton({
  label,
  disabled,
  onPress,
  children,
}: {
  label: string
  disabled: boolean
  onPress: () => void
  children: ReactNode
}) {
  return (
    <motion.button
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
  return (
    <div role="group" aria-label={label} style={{ display: 'flex', alignItems: 'center' }}>
      <StepButton
        label={`Decrease ${label.toLowerCase()}`}
        disabled={value <= min}
        onPress={() => onStep(-1)}
      >
        <Minus size={12} strokeWidth={2} />
      </StepButton>
      <span
        style={{
          width: 48,
          textAlign: 'center',
          fontSize: 12,
          fontWeight: 600,
          fontVariantNumeric: 'tabular-nums',
        }}
      >
        {value}px
      </span>
      <StepButton label={`Increase ${label.toLowerCase()}`} disabled={value >= max} onPress={() => onStep(1)}>
        <Plus size={12} strokeWidth={2} />
      </StepButton>
    </div>
  )
}
