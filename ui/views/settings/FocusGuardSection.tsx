import { useId } from 'react'
import type { FrontVisibility } from './settingsController'
import { secondaryAt } from '../kit/tokens'
import { SettingsRow } from './SettingsRow'
import { SettingsSection } from './SettingsSection'
import { ToggleSwitch } from './ToggleSwitch'

const note = { fontSize: 11, color: secondaryAt(50), margin: 0 } as const

/** What the guard cannot see, where the desktop does not tell it everything. */
export const visibilityNotes: Readonly<Record<FrontVisibility, string | null>> = {
  all: null,
  'x11-only':
    'This desktop tells Ombrel only about X11 applications; the guard can’t see native Wayland ones.',
  none: 'This desktop doesn’t tell Ombrel which application is in front, so the guard can’t act.',
}

/** The list of distracting applications and whether they are forced closed. */
export function FocusGuardSection({
  appsText,
  hardBlock,
  onAppsText,
  onHardBlock,
  visibility,
}: {
  appsText: string
  visibility: FrontVisibility
  hardBlock: boolean
  onAppsText: (text: string) => void
  onHardBlock: (on: boolean) => void
}) {
  const fieldId = useId()
  const helpId = useId()
  const blindness = visibilityNotes[visibility]
  return (
    <SettingsSection title="Focus guard">
      {blindness && (
        <p role="note" style={{ fontSize: 11, color: 'var(--color-secondary)', margin: 0 }}>
          {blindness}
        </p>
      )}
      <div style={{ display: 'flex', flexDirection: 'column', gap: 6 }}>
        <label htmlFor={fieldId} style={{ fontSize: 13 }}>
          Distracting apps
        </label>
        <p id={helpId} style={{ fontSize: 11, color: 'var(--color-secondary)', margin: 0 }}>
          During a session, if you open one of these the companion gently calls you back.
        </p>
        <input
          id={fieldId}
          type="text"
          className="settings-field"
          aria-describedby={helpId}
          placeholder="Firefox, Thunderbird, Discord…"
          spellCheck={false}
          value={appsText}
          onChange={(event) => onAppsText(event.target.value)}
        />
        <p style={note}>Separate names with commas.</p>
      </div>
      <SettingsRow label="Hard block">
        <ToggleSwitch label="Hard block" checked={hardBlock} onChange={onHardBlock} />
      </SettingsRow>
      <p style={note}>
        {hardBlock
          ? 'These apps are hidden the moment they open — you have to end the session to use them.'
          : 'Turn on to force these apps closed instead of just nudging.'}
      </p>
    </SettingsSection>
  )
}
