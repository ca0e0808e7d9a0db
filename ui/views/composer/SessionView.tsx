import { motion } from 'motion/react'
import { useEffect, useRef, useSyncExternalStore } from 'react'
import { MINUTE_MS } from '../../engine/time'
import { Companion } from '../companion/Companion'
import { noRemaining, useComposerEnvironment, type RemainingSource } from './environment'
import { formatCountdown } from '../kit/formatCountdown'
import { countdownReveal } from '../kit/motionPresets'
import { PixelDigits } from '../kit/PixelDigits'
import { secondaryAt } from '../kit/tokens'
import { useSelect } from '../kit/useSelect'
import { PrimaryPillButton } from './PrimaryPillButton'
import { Reveal } from './Reveal'
import { TaskList } from './TaskList'

/** Share of the session already behind, 0…1. */
export function progressOf(remainingMs: number, durationMinutes: number): number {
  const total = durationMinutes * MINUTE_MS
  if (total <= 0) return 0
  return Math.min(1, Math.max(0, 1 - remainingMs / total))
}

const TRACK_POINTS = 160

/**
 * The fill as drawn: a fraction of the track in whole device pixels. A 25-minute session moves the
 * fill one pixel every ~9 s; a fraction in between draws the same pixels, so it is never asked for.
 */
export function drawnProgress(progress: number, scale: number): number {
  const pixels = Math.max(1, Math.round(TRACK_POINTS * scale))
  return Math.round(progress * pixels) / pixels
}

/**
 * Whether the fill glides (500 ms linearly) from `from` to `to`: a move of one device pixel has no
 * frames in between to show, only the step, so it is drawn once instead of for half a second.
 */
export function glides(from: number | null, to: number, scale: number): boolean {
  return from !== null && Math.abs(to - from) * Math.round(TRACK_POINTS * scale) > 1.5
}

/** The running session's card: the task, the big countdown, pause or resume, and finishing early. */
export function SessionView({
  reducedMotion,
  ticker,
}: {
  reducedMotion: boolean
  ticker: RemainingSource | null
}) {
  const env = useComposerEnvironment()
  const task = useSelect(env.timer, (s) => s.task)
  const paused = useSelect(env.timer, (s) => s.status === 'paused')
  const hasTasks = useSelect(env.tasks, (s) => s.tasks.length > 0)
  const delay = (d: number) => (reducedMotion ? 0 : d)

  return (
    <div style={{ display: 'flex', flexDirection: 'column', alignItems: 'center', paddingBottom: 24 }}>
      <Reveal delay={0.06} reduced={reducedMotion}>
        <Companion size={44} poke />
      </Reveal>
      <Reveal
        delay={0.12}
        reduced={reducedMotion}
        style={{
          marginTop: 32,
          display: 'flex',
          flexDirection: 'column',
          alignItems: 'center',
          gap: 6,
          maxWidth: '100%',
        }}
      >
        <div
          style={{
            fontSize: 20,
            fontWeight: 500,
            letterSpacing: '-0.01em',
            color: 'var(--color-primary)',
            maxWidth: '100%',
            overflow: 'hidden',
            textOverflow: 'ellipsis',
            whiteSpace: 'nowrap',
          }}
        >
          {task === '' ? 'Focus' : task}
        </div>
        <div style={{ fontSize: 13, color: secondaryAt(80) }}>{paused ? 'Paused' : 'Stay focused.'}</div>
      </Reveal>
      <motion.div
        {...countdownReveal(delay(0.18))}
        style={{ marginTop: 24, display: 'flex', flexDirection: 'column', alignItems: 'center' }}
      >
        <div
          style={{ opacity: paused ? 0.4 : 1, transition: 'opacity 300ms', color: 'var(--color-primary)' }}
        >
          <BigCountdown ticker={ticker} />
        </div>
      </motion.div>
      {hasTasks && (
        <Reveal delay={0.22} reduced={reducedMotion} style={{ marginTop: 28, width: '100%' }}>
          <TaskList compact />
        </Reveal>
      )}
      <Reveal
        delay={0.26}
        reduced={reducedMotion}
        style={{
          marginTop: hasTasks ? 28 : 40,
          display: 'flex',
          flexDirection: 'column',
          alignItems: 'center',
          gap: 12,
        }}
      >
        <PrimaryPillButton paddingX={48} onClick={() => (paused ? env.timer.resume() : env.timer.pause())}>
          {paused ? 'Resume' : 'Pause'}
        </PrimaryPillButton>
        <button
          type="button"
          className="text-button"
          onClick={() => env.timer.complete()}
          style={{ fontSize: 12, padding: '2px 8px', borderRadius: 4 }}
        >
          Complete session
        </button>
      </Reveal>
    </div>
  )
}

/** Digits and progress bar: re-rendered only when the shown second changes. */
function BigCountdown({ ticker }: { ticker: RemainingSource | null }) {
  const env = useComposerEnvironment()
  const source = ticker ?? noRemaining
  const duration = useSelect(env.timer, (s) => s.durationMinutes)
  // The bar follows whole seconds too, so both change on the same repaint.
  const seconds = useSyncExternalStore(source.subscribe, () =>
    Math.max(0, Math.ceil(source.remainingMs() / 1000)),
  )
  const scale = globalThis.devicePixelRatio || 1
  const progress = drawnProgress(progressOf(seconds * 1000, duration), scale)
  const shown = useRef<number | null>(null)
  const glide = glides(shown.current, progress, scale)
  useEffect(() => {
    shown.current = progress
  }, [progress])
  return (
    <>
      <PixelDigits value={formatCountdown(seconds * 1000)} unit={14} />
      <div
        role="progressbar"
        aria-label="Session progress"
        aria-valuemin={0}
        aria-valuemax={100}
        aria-valuenow={Math.round(progress * 100)}
        aria-valuetext={`${Math.round(progress * 100)}% done, ${formatCountdown(seconds * 1000)} left`}
        style={{
          marginTop: 16,
          width: TRACK_POINTS,
          height: 2,
          borderRadius: 999,
          background: 'rgb(255 255 255 / 0.05)',
          overflow: 'hidden',
        }}
      >
        <div
          data-progress
          style={{
            width: `${progress * 100}%`,
            height: '100%',
            borderRadius: 999,
            background: 'rgb(255 255 255 / 0.25)',
            transition: glide ? 'width 500ms linear' : 'none',
          }}
        />
      </div>
    </>
  )
}
