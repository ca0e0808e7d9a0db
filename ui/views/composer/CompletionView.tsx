import { motion } from 'motion/react'
import { useEffect, useState } from 'react'
import { Companion } from '../companion/Companion'
import { useComposerEnvironment } from './environment'
import { secondaryAt } from '../kit/tokens'
import { useSelect } from '../kit/useSelect'
import { BREAKS } from './durations'
import { formatMinutes, formatTodayTotal } from './formatMinutes'
import { PrimaryPillButton } from './PrimaryPillButton'
import { Reveal } from './Reveal'

export const TODAY_DELAY_MS = 400

/** The finished session's card: praise, today's total, another session or a break. */
export function CompletionView({ reducedMotion }: { reducedMotion: boolean }) {
  const env = useComposerEnvironment()
  const planned = useSelect(env.timer, (s) => s.durationMinutes)
  const todayMs = useTodayMs()

  const again = () => {
    const { task, lastDurationMinutes } = env.timer.getState()
    env.timer.start(task, lastDurationMinutes)
  }

  return (
    <div style={{ display: 'flex', flexDirection: 'column', alignItems: 'center', paddingBottom: 20 }}>
      <Reveal delay={0.06} reduced={reducedMotion} style={{ position: 'relative' }}>
        {!reducedMotion && (
          <motion.div
            aria-hidden="true"
            initial={{ scale: 1, opacity: 0.5 }}
            animate={{ scale: 1.7, opacity: 0 }}
            transition={{ duration: 1.2, ease: 'easeOut' }}
            style={{
              position: 'absolute',
              inset: 0,
              borderRadius: '50%',
              boxShadow: '0 0 0 1px rgb(255 255 255 / 0.2)',
              pointerEvents: 'none',
            }}
          />
        )}
        <Companion size={48} poke />
      </Reveal>
      <Reveal
        delay={0.14}
        reduced={reducedMotion}
        style={{ marginTop: 24, display: 'flex', flexDirection: 'column', alignItems: 'center', gap: 4 }}
      >
        <div
          style={{ fontSize: 18, fontWeight: 500, letterSpacing: '-0.01em', color: 'var(--color-primary)' }}
        >
          Nice work.
        </div>
        <div style={{ fontSize: 13, color: 'var(--color-secondary)' }}>
          {formatMinutes(planned)} of focused work
        </div>
        {todayMs !== null && todayMs > 0 && (
          <motion.div
            initial={{ opacity: 0 }}
            animate={{ opacity: 1 }}
            transition={{ duration: 0.4 }}
            style={{ marginTop: 10, fontSize: 11, color: secondaryAt(60) }}
          >
            Today's Focus · {formatTodayTotal(todayMs)}
          </motion.div>
        )}
      </Reveal>
      <Reveal delay={0.22} reduced={reducedMotion} style={{ marginTop: 28 }}>
        <PrimaryPillButton paddingX={40} onClick={again}>
          Start Another Session
        </PrimaryPillButton>
      </Reveal>
      <Reveal
        delay={0.3}
        reduced={reducedMotion}
        style={{ marginTop: 16, display: 'flex', alignItems: 'center', gap: 4, fontSize: 13 }}
      >
        <span style={{ color: secondaryAt(60), marginRight: 4 }}>Take a short break?</span>
        {BREAKS.map((minutes) => (
          <button
            key={minutes}
            type="button"
            className="break-chip"
            onClick={() => env.timer.startBreak(minutes)}
            style={{ padding: '4px 10px', borderRadius: 999 }}
          >
            {minutes} min
          </button>
        ))}
        <button type="button" className="text-button" onClick={() => env.timer.dismiss()}>
          Skip
        </button>
      </Reveal>
    </div>
  )
}

/** Today's focused time, asked 400 ms after the card appears; null until answered or when asking fails. */
function useTodayMs(): number | null {
  const env = useComposerEnvironment()
  const [todayMs, setTodayMs] = useState<number | null>(null)
  useEffect(() => {
    let live = true
    const id = window.setTimeout(() => {
      env.host.getTodayMs().then(
        (ms) => live && setTodayMs(ms),
        () => {},
      )
    }, TODAY_DELAY_MS)
    return () => {
      live = false
      window.clearTimeout(id)
    }
  }, [env])
  return todayMs
}
