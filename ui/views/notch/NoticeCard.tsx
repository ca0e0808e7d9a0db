import { motion } from 'motion/react'
import { useState, type MouseEvent } from 'react'
import { STORAGE_NOTICE_KIND, UPDATE_CHECK_KIND } from '../../engine/notices/noticeStore'
import { Companion } from '../companion/Companion'
import { PrimaryPillButton } from '../composer/PrimaryPillButton'
import { Reveal } from '../composer/Reveal'
import { useNotchEnvironment } from './environment'
import { secondaryAt, whiteAt } from '../kit/tokens'
import { useSelect } from '../kit/useSelect'

/** The notice being shown: the companion, its title and body, and the buttons for its kind. */
export function NoticeCard({ reducedMotion }: { reducedMotion: boolean }) {
  const env = useNotchEnvironment()
  const notice = useSelect(env.notices, (s) => s.active)
  if (notice === null) return null
  // A button's click ends here: passed on, it would reopen the surface the dismissal just folded.
  const own = (fn: () => void) => (event: MouseEvent) => {
    event.stopPropagation()
    fn()
  }
  const dismiss = own(() => env.notices.dismiss())
  return (
    <div
      data-notice={notice.kind}
      style={{
        display: 'flex',
        flexDirection: 'column',
        alignItems: 'center',
        textAlign: 'center',
        paddingBottom: 20,
      }}
    >
      <Reveal delay={0.06} reduced={reducedMotion}>
        <Companion size={44} />
      </Reveal>
      <Reveal
        delay={0.14}
        reduced={reducedMotion}
        style={{ marginTop: 20, display: 'flex', flexDirection: 'column', alignItems: 'center', gap: 4 }}
      >
        <div
          data-notice-title
          style={{ fontSize: 16, fontWeight: 500, letterSpacing: '-0.01em', color: 'var(--color-primary)' }}
        >
          {notice.title}
        </div>
        {notice.body ? (
          <div style={{ fontSize: 13, color: 'var(--color-secondary)' }}>{notice.body}</div>
        ) : null}
      </Reveal>
      <Reveal
        delay={0.22}
        reduced={reducedMotion}
        style={{ marginTop: 24, display: 'flex', flexDirection: 'column', alignItems: 'center' }}
      >
        {notice.kind === 'update' ? (
          <>
            {/* The restart replaces this window; the card stays until then. */}
            <PrimaryPillButton paddingX={32} height={40} onClick={own(() => env.host.restartToUpdate())}>
              Restart Now
            </PrimaryPillButton>
            <LaterButton onClick={dismiss} />
          </>
        ) : (
          <QuietPillButton onClick={dismiss}>{quietButtonLabel(notice.kind)}</QuietPillButton>
        )}
      </Reveal>
    </div>
  )
}

function quietButtonLabel(kind: string): string {
  if (kind === 'app') return 'Back to focus'
  // A warning about storage or an answer about updates is nothing to congratulate.
  return kind === STORAGE_NOTICE_KIND || kind === UPDATE_CHECK_KIND ? 'OK' : 'Nice'
}

function LaterButton({ onClick }: { onClick: (event: MouseEvent) => void }) {
  const [hover, setHover] = useState(false)
  return (
    <button
      type="button"
      onClick={onClick}
      onMouseEnter={() => setHover(true)}
      onMouseLeave={() => setHover(false)}
      style={{
        marginTop: 12,
        padding: '2px 8px',
        borderRadius: 4,
        fontSize: 12,
        color: hover ? 'var(--color-secondary)' : secondaryAt(60),
        transition: 'color 150ms',
      }}
    >
      Later
    </button>
  )
}

function QuietPillButton({ onClick, children }: { onClick: (event: MouseEvent) => void; children: string }) {
  const [hover, setHover] = useState(false)
  return (
    <motion.button
      type="button"
      whileHover={{ scale: 1.02 }}
      whileTap={{ scale: 0.98 }}
      onClick={onClick}
      onHoverStart={() => setHover(true)}
      onHoverEnd={() => setHover(false)}
      style={{
        height: 40,
        padding: '0 32px',
        borderRadius: 999,
        fontSize: 14,
        fontWeight: 500,
        color: 'var(--color-primary)',
        background: whiteAt(hover ? 12 : 8),
        boxShadow: `inset 0 1px 0 ${whiteAt(8)}`,
        transition: 'background-color 150ms',
      }}
    >
      {children}
    </motion.button>
  )
}
