import { motion } from 'motion/react'
import { contentSpring } from '../kit/motionPresets'
import { useRadioGroup } from '../kit/useRadioGroup'
import { secondaryAt } from '../kit/tokens'
import { soundChoices, type SoundChoice } from '../sound/soundChoices'
import { soundIcons } from './soundIcons'

/** The six ambient choices; the current one carries the gliding pill. */
export function SoundRow({
  ambient,
  onChoose,
}: {
  ambient: SoundChoice
  onChoose: (value: SoundChoice) => void
}) {
  const radios = useRadioGroup(
    soundChoices.length,
    soundChoices.findIndex((choice) => choice.value === ambient),
    (index) => onChoose(soundChoices[index]?.value ?? ambient),
  )
  return (
    <div {...radios.group} aria-label="Sound" style={{ display: 'flex', gap: 4 }}>
      {soundChoices.map(({ value, label }, index) => {
        const on = value === ambient
        const Icon = soundIcons[value]
        return (
          <button
            key={value}
            type="button"
            {...radios.item(index)}
            aria-label={label}
            className={on ? undefined : 'hover-wash'}
            onClick={() => onChoose(value)}
            style={{
              position: 'relative',
              flex: '1 1 0',
              height: 44,
              borderRadius: 8,
              display: 'flex',
              flexDirection: 'column',
              alignItems: 'center',
              justifyContent: 'center',
              gap: 4,
            }}
          >
            {on && (
              <motion.div
                layoutId="soundPill"
                transition={contentSpring}
                style={{
                  position: 'absolute',
                  inset: 0,
                  borderRadius: 8,
                  background: 'rgb(255 255 255 / 0.08)',
                  boxShadow: 'inset 0 1px 0 rgb(255 255 255 / 0.06)',
                }}
              />
            )}
            <Icon
              size={14}
              strokeWidth={1.75}
              style={{ position: 'relative', color: on ? 'var(--color-primary)' : secondaryAt(60) }}
            />
            <span
              style={{
                position: 'relative',
                fontSize: 10,
                fontWeight: on ? 600 : 500,
                color: on ? 'var(--color-primary)' : secondaryAt(70),
              }}
            >
              {label}
            </span>
          </button>
        )
      })}
    </div>
  )
}
