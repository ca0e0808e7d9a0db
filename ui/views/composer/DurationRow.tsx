import { motion } from 'motion/react'
import { contentSpring } from '../kit/motionPresets'
import { useRadioGroup } from '../kit/useRadioGroup'
import { PRESETS, selectedItem, typeCustom, type DurationChoice } from './durations'

const pill = (
  <motion.div
    layoutId="durationPill"
    transition={contentSpring}
    style={{
      position: 'absolute',
      inset: 0,
      borderRadius: 8,
      background: '#fff',
      boxShadow: '0 1px 3px rgb(0 0 0 / 0.25)',
    }}
  />
)

/** Five preset chips and a custom-minutes field; the white pill glides to the selected one. */
export function DurationRow({
  choice,
  onChange,
}: {
  choice: DurationChoice
  onChange: (next: DurationChoice) => void
}) {
  const selected = selectedItem(choice)
  const radios = useRadioGroup(PRESETS.length, (PRESETS as readonly unknown[]).indexOf(selected), (index) =>
    onChange({ minutes: PRESETS[index] ?? PRESETS[0], custom: '' }),
  )
  const itemText = (on: boolean) => ({
    position: 'relative' as const,
    fontSize: 13,
    fontWeight: on ? 600 : 500,
    color: on ? '#000' : 'var(--color-secondary)',
  })
  return (
    <div style={{ display: 'flex', gap: 4, height: 32 }}>
      <div {...radios.group} aria-label="Duration" style={{ display: 'flex', flex: '1 1 0', gap: 4 }}>
        {PRESETS.map((minutes, index) => {
          const on = selected === minutes
          return (
            <motion.button
              key={minutes}
              type="button"
              {...radios.item(index)}
              aria-label={`${minutes} minutes`}
              whileTap={{ scale: 0.98 }}
              className={on ? undefined : 'hover-wash hover-primary'}
              onClick={() => onChange({ minutes, custom: '' })}
              style={{ position: 'relative', flex: '1 1 0', height: 32, borderRadius: 8 }}
            >
              {on && pill}
              <span style={itemText(on)}>{minutes}</span>
            </motion.button>
          )
        })}
      </div>
      <div style={{ position: 'relative', flex: 'none', width: 48, height: 32, borderRadius: 8 }}>
        {selected === 'custom' && pill}
        <input
          className="custom-minutes"
          aria-label="Custom duration in minutes"
          inputMode="numeric"
          placeholder="min"
          value={choice.custom}
          onChange={(event) => onChange(typeCustom(choice, event.target.value))}
          style={{
            ...itemText(selected === 'custom'),
            width: '100%',
            height: '100%',
            textAlign: 'center',
            borderRadius: 8,
          }}
        />
      </div>
    </div>
  )
}
