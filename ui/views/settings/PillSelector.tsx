import { motion } from 'motion/react'
import { useId } from 'react'
import { contentSpring } from '../kit/motionPresets'
import { useRadioGroup } from '../kit/useRadioGroup'

export interface PillOption<T> {
  value: T
  label: string
}

/** One choice out of a few; the white highlight glides from the old pill to the new one. */
export function PillSelector<T extends string | number>({
  label,
  options,
  value,
  onChange,
}: {
  label: string
  options: readonly PillOption<T>[]
  value: T
  onChange: (value: T) => void
}) {
  // Each selector glides its own highlight, however many share the window.
  const highlight = useId()
  const radios = useRadioGroup(
    options.length,
    options.findIndex((option) => option.value === value),
    (index) => {
      const option = options[index]
      if (option) onChange(option.value)
    },
  )
  return (
    <div {...radios.group} aria-label={label} style={{ display: 'flex', justifyContent: 'flex-end', gap: 2 }}>
      {options.map((option, index) => {
        const on = option.value === value
        return (
          <motion.button
            key={String(option.value)}
            type="button"
            {...radios.item(index)}
            className={on ? undefined : 'settings-pill'}
            whileTap={{ scale: 0.96 }}
            onClick={() => onChange(option.value)}
            style={{
              position: 'relative',
              height: 28,
              padding: '0 11px',
              borderRadius: 999,
              fontSize: 11,
              fontWeight: on ? 600 : 500,
              color: on ? '#000' : 'var(--color-secondary)',
            }}
          >
            {on && (
              <motion.span
                layoutId={highlight}
                transition={contentSpring}
                style={{
                  position: 'absolute',
                  inset: 0,
                  borderRadius: 999,
                  background: '#fff',
                  boxShadow: '0 1px 3px rgb(0 0 0 / 0.25)',
                }}
              />
            )}
            <span style={{ position: 'relative' }}>{option.label}</span>
          </motion.button>
        )
      })}
    </div>
  )
}
