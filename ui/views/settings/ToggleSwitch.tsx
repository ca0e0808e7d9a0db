import { motion } from 'motion/react'
import { whiteAt } from '../kit/tokens'

const knobSpring = { type: 'spring', stiffness: 500, damping: 32 } as const

/** An on/off switch: a press flips it. */
export function ToggleSwitch({
  label,
  checked,
  onChange,
}: {
  label: string
  checked: boolean
  onChange: (checked: boolean) => void
}) {
  return (
    <motion.button
      type="button"
      role="switch"
      aria-checked={checked}
      aria-label={label}
      whileTap={{ scale: 0.97 }}
      onClick={() => onChange(!checked)}
      style={{
        position: 'relative',
        flex: 'none',
        width: 40,
        height: 24,
        borderRadius: 12,
        background: checked ? 'var(--color-success)' : whiteAt(10),
        transition: 'background-color 0.2s',
      }}
    >
      <motion.span
        initial={false}
        animate={{ x: checked ? 18 : 2 }}
        transition={knobSpring}
        style={{
          position: 'absolute',
          top: 2,
          left: 0,
          width: 20,
          height: 20,
          borderRadius: 10,
          background: '#fff',
          boxShadow: '0 1px 3px rgb(0 0 0 / 0.3)',
        }}
      />
    </motion.button>
  )
}
