import { Reveal } from '../composer/Reveal'
import { useNotchEnvironment } from './environment'
import { useSelect } from './useSelect'

/** The notice being shown: its title, and its body when it has one. */
export function NoticeCard({ reducedMotion }: { reducedMotion: boolean }) {
  const env = useNotchEnvironment()
  const notice = useSelect(env.notices, (s) => s.active)
  if (notice === null) return null
  return (
    <Reveal
      delay={0.06}
      reduced={reducedMotion}
      style={{
        display: 'flex',
        flexDirection: 'column',
        alignItems: 'center',
        gap: 4,
        paddingBottom: 20,
        textAlign: 'center',
      }}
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
  )
}
