import { useId } from 'react'
import { secondaryAt } from '../kit/tokens'
import { SettingsRow } from './SettingsRow'
import { SettingsSection } from './SettingsSection'
import { ToggleSwitch } from './ToggleSwitch'

const note = { fontSize: 11, color: secondaryAt(50), margin: 0 } as const

/** The list of distracting applications and whether they are forced closed. */
export function FocusGuardSection({
  appsText,
  hardBlock,
  onAppsText,
  onHardBlock,
}: {
  appsText: string
  hardBlock: boolean
  onAppsText: (text: string) => void
  onHardBlock: (on: boolean) => void
}) {
  const fieldId = useId()
  const helpId = useId()
  return (
    <SettingsSection title="Focus guard">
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
