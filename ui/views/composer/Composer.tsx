import { Plus } from 'lucide-react'
import { AnimatePresence, motion } from 'motion/react'
import { useEffect, useRef, useState, type KeyboardEvent } from 'react'
import { Companion } from '../companion/Companion'
import { useComposerEnvironment } from './environment'
import { useSelect } from '../kit/useSelect'
import type { SoundChoice } from '../sound/soundChoices'
import { isSoundChoice } from '../sound/soundChoices'
import { choiceFor, type DurationChoice } from './durations'
import { DurationRow } from './DurationRow'
import { greetingFor } from './greetingFor'
import { ProfileRow } from './ProfileRow'
import type { Profile } from './profileStore'
import { Reveal } from './Reveal'
import { addTaskShortcut } from './shortcutText'
import { SoundRow } from './SoundRow'
import { TaskList } from './TaskList'

export const MAX_TASK_LENGTH = 60

/** The card for starting a session: what, how long, which sound. */
export function Composer({ reducedMotion }: { reducedMotion: boolean }) {
  const env = useComposerEnvironment()
  const [greeting] = useState(() => greetingFor(new Date(env.now()).getHours()))
  const [text, setText] = useState('')
  const [choice, setChoice] = useState<DurationChoice>(() =>
    choiceFor(env.timer.getState().lastDurationMinutes),
  )
  const [focused, setFocused] = useState(false)
  const ambient = useSelect(env.sound, (s) => s.ambient)
  const profiles = useSelect(env.profiles, (s) => s.profiles)
  const hasTasks = useSelect(env.tasks, (s) => s.tasks.length > 0)
  const field = useRef<HTMLInputElement>(null)
  const trimmed = text.trim()
  const filled = trimmed !== ''

  useEffect(() => {
    field.current?.focus()
    return () => env.surface.setTyping(false)
  }, [env])

  const start = () => {
    if (filled) env.timer.start(trimmed, choice.minutes)
  }
  const addTask = () => {
    if (!filled) return
    void env.tasks.add(text, choice.minutes)
    setText('')
  }
  const pick = (title: string, estimate: number | null) => {
    setText(title)
    if (estimate !== null) setChoice(choiceFor(estimate))
  }
  const applyProfile = (profile: Profile) => {
    setText(profile.task)
    setChoice(choiceFor(profile.minutes))
    if (isSoundChoice(profile.sound)) env.sound.setAmbient(profile.sound)
  }
  const saveProfile = () => {
    if (filled) env.profiles.save({ name: trimmed, task: trimmed, minutes: choice.minutes, sound: ambient })
  }
  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key !== 'Enter') return
    event.preventDefault()
    // Ctrl+Enter stands in for Command+Enter where there is no Command key.
    if (event.metaKey || event.ctrlKey) addTask()
    else start()
  }

  return (
    <div style={{ display: 'flex', flexDirection: 'column', paddingBottom: 24 }}>
      <Reveal
        delay={0.06}
        reduced={reducedMotion}
        style={{ display: 'flex', flexDirection: 'column', alignItems: 'center', gap: 12 }}
      >
        <Companion size={44} poke />
        <div
          style={{ fontSize: 18, fontWeight: 500, letterSpacing: '-0.01em', color: 'var(--color-primary)' }}
        >
          {greeting}
        </div>
      </Reveal>

      <Reveal delay={0.14} reduced={reducedMotion} style={{ marginTop: 24, position: 'relative' }}>
        <input
          ref={field}
          className="task-field"
          aria-label="Task"
          placeholder="What are you focusing on today?"
          maxLength={MAX_TASK_LENGTH}
          value={text}
          onChange={(event) => setText(event.target.value.slice(0, MAX_TASK_LENGTH))}
          onKeyDown={onKeyDown}
          onFocus={() => {
            setFocused(true)
            env.surface.setTyping(true)
          }}
          onBlur={() => {
            setFocused(false)
            env.surface.setTyping(false)
          }}
          style={{
            width: '100%',
            height: 52,
            boxSizing: 'border-box',
            borderRadius: 12,
            padding: '0 40px 0 20px',
            fontSize: 17,
            fontWeight: 500,
            color: 'var(--color-primary)',
            userSelect: 'text',
            background: focused ? 'rgb(255 255 255 / 0.05)' : 'rgb(255 255 255 / 0.03)',
            boxShadow: focused
              ? 'inset 0 0 0 1px rgb(255 255 255 / 0.1), 0 0 24px rgb(255 255 255 / 0.05)'
              : 'inset 0 0 0 1px rgb(255 255 255 / 0.04)',
            transition: 'background-color 300ms, box-shadow 300ms',
          }}
        />
        <AnimatePresence>
          {filled && (
            <motion.button
              type="button"
              aria-label="Add to today's tasks"
              title={`Add to today's tasks (${addTaskShortcut()})`}
              className="hover-primary"
              initial={{ opacity: 0 }}
              animate={{ opacity: 1 }}
              exit={{ opacity: 0 }}
              whileTap={{ scale: 0.95 }}
              onClick={addTask}
              style={{
                position: 'absolute',
                right: 12,
                top: 'calc(50% - 7.5px)',
                display: 'flex',
                color: 'var(--color-secondary)',
              }}
            >
              <Plus size={15} />
            </motion.button>
          )}
        </AnimatePresence>
      </Reveal>

      <Reveal delay={0.2} reduced={reducedMotion} style={{ marginTop: 24 }}>
        <DurationRow choice={choice} onChange={setChoice} />
      </Reveal>

      <Reveal delay={0.26} reduced={reducedMotion} style={{ marginTop: 8 }}>
        <SoundRow ambient={ambient} onChoose={(value: SoundChoice) => env.sound.setAmbient(value)} />
      </Reveal>

      {(profiles.length > 0 || filled) && (
        <Reveal delay={0.3} reduced={reducedMotion} style={{ marginTop: 16 }}>
          <ProfileRow
            profiles={profiles}
            canSave={filled}
            onApply={applyProfile}
            onRemove={(name) => env.profiles.remove(name)}
            onSave={saveProfile}
          />
        </Reveal>
      )}

      {hasTasks && (
        <Reveal delay={0.3} reduced={reducedMotion} style={{ marginTop: 16 }}>
          <TaskList onPick={pick} />
        </Reveal>
      )}

      <Reveal
        delay={0.34}
        reduced={reducedMotion}
        style={{ marginTop: 32, display: 'flex', justifyContent: 'center' }}
      >
        <StartButton
          enabled={filled}
          onStart={start}
          onHover={() => !reducedMotion && env.gestures.trigger('smile')}
        />
      </Reveal>
    </div>
  )
}

function StartButton({
  enabled,
  onStart,
  onHover,
}: {
  enabled: boolean
  onStart: () => void
  onHover: () => void
}) {
  const look = enabled
    ? {
        background: '#fff',
        color: '#000',
        boxShadow: '0 0 28px rgb(255 255 255 / 0.16)',
      }
    : {
        background: 'rgb(255 255 255 / 0.07)',
        color: 'rgb(255 255 255 / 0.25)',
        boxShadow: 'inset 0 0 0 1px rgb(255 255 255 / 0.04)',
      }
  return (
    <motion.button
      type="button"
      disabled={!enabled}
      onClick={onStart}
      onPointerEnter={enabled ? onHover : () => {}}
      {...(enabled
        ? {
            whileHover: { y: -1, scale: 1.02, boxShadow: '0 0 36px rgb(255 255 255 / 0.24)' },
            whileTap: { scale: 0.98 },
          }
        : {})}
      transition={{ duration: 0.2 }}
      style={{ height: 48, padding: '0 56px', borderRadius: 999, fontSize: 15, fontWeight: 600, ...look }}
    >
      Start Focus
    </motion.button>
  )
}
