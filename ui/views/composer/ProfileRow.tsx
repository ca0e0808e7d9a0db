import { Bookmark, X } from 'lucide-react'
import { motion } from 'motion/react'
import type { Profile } from './profileStore'

/** Saved quick-launch profiles, and the button that saves the field as one. */
export function ProfileRow({
  profiles,
  canSave,
  onApply,
  onRemove,
  onSave,
}: {
  profiles: Profile[]
  canSave: boolean
  onApply: (profile: Profile) => void
  onRemove: (name: string) => void
  onSave: () => void
}) {
  return (
    <div
      className="no-scrollbar"
      // Room inside the scrolling row for a focus ring, which the row would otherwise cut off.
      style={{ display: 'flex', gap: 6, overflowX: 'auto', alignItems: 'center', padding: 4, margin: -4 }}
    >
      {profiles.map((profile, index) => (
        <div
          key={`${profile.name}-${index}`}
          className="reveal-on-hover"
          style={{
            flex: 'none',
            height: 28,
            display: 'flex',
            alignItems: 'center',
            gap: 4,
            padding: '0 6px 0 10px',
            borderRadius: 999,
            boxSizing: 'border-box',
            background: 'rgb(255 255 255 / 0.05)',
            boxShadow: 'inset 0 0 0 1px rgb(255 255 255 / 0.05)',
          }}
        >
          <button
            type="button"
            className="hover-primary"
            onClick={() => onApply(profile)}
            style={{
              fontSize: 11,
              fontWeight: 500,
              color: 'var(--color-secondary)',
              maxWidth: 96,
              overflow: 'hidden',
              textOverflow: 'ellipsis',
              whiteSpace: 'nowrap',
            }}
          >
            {profile.name}
          </button>
          <button
            type="button"
            aria-label="Delete profile"
            className="reveal-target"
            onClick={() => onRemove(profile.name)}
            style={{ display: 'flex', color: 'var(--color-secondary)', transition: 'opacity 150ms' }}
          >
            <X size={10} />
          </button>
        </div>
      ))}
      {canSave && (
        <motion.button
          type="button"
          aria-label="Save as a quick-launch profile"
          title="Save as a quick-launch profile"
          className="round-button"
          whileTap={{ scale: 0.92 }}
          onClick={onSave}
          style={{
            flex: 'none',
            width: 28,
            height: 28,
            borderRadius: '50%',
            display: 'flex',
            alignItems: 'center',
            justifyContent: 'center',
          }}
        >
          <Bookmark size={12} strokeWidth={1.75} />
        </motion.button>
      )}
    </div>
  )
}
