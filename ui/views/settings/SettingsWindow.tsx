// The settings window: every value read once when it opens, every change written at once (the
// slider and the text field after a short pause).

import { useEffect, useSyncExternalStore } from 'react'
import { WindowHeader } from '../secondary/WindowChrome'
import { soundChoices } from '../sound/soundChoices'
import { secondaryAt } from '../kit/tokens'
import { ExportButton } from './ExportButton'
import { FocusGuardSection } from './FocusGuardSection'
import { PillSelector } from './PillSelector'
import { SettingsRow } from './SettingsRow'
import { SettingsSection } from './SettingsSection'
import { GOAL_CHOICES, shownSize, sizeBounds, type SettingsController } from './settingsController'
import { Stepper } from './Stepper'
import { ToggleSwitch } from './ToggleSwitch'
import './settings.css'

const goalOptions = GOAL_CHOICES.map((minutes) => ({ value: minutes, label: `${minutes / 60}h` }))

export function SettingsWindow({ controller }: { controller: SettingsController }) {
  const state = useSyncExternalStore(controller.subscribe, controller.getState)
  useEffect(() => controller.load(), [controller])

  const width = shownSize(state, 'notchWidth')
  const height = shownSize(state, 'notchHeight')
  const percent = Math.round(state.volume * 100)

  return (
    <div
      data-window="settings"
      style={{
        height: '100vh',
        display: 'flex',
        flexDirection: 'column',
        background: 'var(--color-background)',
        color: 'var(--color-primary)',
      }}
    >
      <WindowHeader title="Settings" />
      <main
        style={{
          flex: '1 1 auto',
          overflowY: 'auto',
          padding: '12px 32px 32px',
          display: 'flex',
          flexDirection: 'column',
          gap: 32,
        }}
      >
        <SettingsSection title="Focus">
          <SettingsRow label="Daily goal">
            <PillSelector
              label="Daily goal"
              options={goalOptions}
              value={state.dailyGoalMinutes}
              onChange={controller.setDailyGoal}
            />
          </SettingsRow>
        </SettingsSection>

        <SettingsSection title="Sound">
          <SettingsRow label="Ambient">
            <PillSelector
              label="Ambient"
              options={soundChoices}
              value={state.ambient}
              onChange={controller.setAmbient}
            />
          </SettingsRow>
          <SettingsRow label="Volume">
            <input
              type="range"
              className="settings-slider"
              min={0}
              max={100}
              step={1}
              aria-label="Sound volume"
              value={percent}
              onChange={(event) => controller.setVolumePercent(Number(event.target.value))}
            />
            <span
              style={{
                width: 32,
                flex: 'none',
                textAlign: 'right',
                fontSize: 11,
                color: 'var(--color-secondary)',
                fontVariantNumeric: 'tabular-nums',
              }}
            >
              {percent}%
            </span>
          </SettingsRow>
          <SettingsRow label="Start & finish chimes">
            <ToggleSwitch
              label="Start & finish chimes"
              checked={state.chimesEnabled}
              onChange={controller.setChimesEnabled}
            />
          </SettingsRow>
        </SettingsSection>

        <SettingsSection title="Notch">
          <SettingsRow label="Width">
            <Stepper
              label="Width"
              value={width}
              min={sizeBounds.notchWidth.min}
              max={sizeBounds.notchWidth.max}
              onStep={(direction) => controller.step('notchWidth', direction)}
            />
          </SettingsRow>
          <SettingsRow label="Height">
            <Stepper
              label="Height"
              value={height}
              min={sizeBounds.notchHeight.min}
              max={sizeBounds.notchHeight.max}
              onStep={(direction) => controller.step('notchHeight', direction)}
            />
          </SettingsRow>
          {(state.widthOverride !== null || state.heightOverride !== null) && (
            <SettingsRow>
              <button
                type="button"
                className="hover-primary"
                onClick={controller.resetSize}
                style={{ fontSize: 11, color: secondaryAt(60) }}
              >
                Reset to auto-detected
              </button>
            </SettingsRow>
          )}
        </SettingsSection>

        <FocusGuardSection
          appsText={state.blockedAppsText}
          hardBlock={state.hardBlock}
          onAppsText={controller.setBlockedAppsText}
          onHardBlock={controller.setHardBlock}
          visibility={state.frontVisibility}
        />

        <SettingsSection title="General">
          <SettingsRow label="Launch at login">
            <ToggleSwitch
              label="Launch at login"
              checked={state.launchAtLogin}
              onChange={controller.setLaunchAtLogin}
            />
          </SettingsRow>
          {state.loginError !== null && (
            <p role="alert" style={{ fontSize: 11, color: 'var(--color-secondary)', marginTop: -8 }}>
              {state.loginError}
            </p>
          )}
          <SettingsRow label="Companion pop-ups">
            <ToggleSwitch
              label="Companion pop-ups"
              checked={state.pushesEnabled}
              onChange={controller.setPushesEnabled}
            />
          </SettingsRow>
          <SettingsRow label="Your data">
            <ExportButton
              confirmed={state.exportConfirmed}
              onPress={() => {
                controller.exportData().catch(() => {})
              }}
            />
          </SettingsRow>
        </SettingsSection>
      </main>
    </div>
  )
}
