import { useEffect, useReducer, useSyncExternalStore } from 'react'
import type { TimerRecord, TimerStatus } from '../../engine/timer/timerStore'
import { noRemaining, type RemainingSource } from '../composer/environment'
import { useSelect } from '../kit/useSelect'
import { useNotchEnvironment } from './environment'
import { notchControlName } from './notchControlName'

const counting = (status: TimerStatus) => status === 'running' || status === 'break'

/** The time left by the timer's own record, for when the ticker is quiet. */
const leftBy = (record: TimerRecord, now: number) =>
  counting(record.status) ? record.endsAt - now : record.pausedRemainingMs

/**
 * The collapsed notch as one button for the keyboard and assistive technologies: it lies over the whole
 * shape, draws nothing but its focus ring, and its click reaches the shape like the pointer's. A press
 * that is not the pointer's (Enter, Space, an accessibility action) also asks for the keyboard, since no
 * window manager activated the window for it.
 *
 * While the host draws the resting countdown the page's ticker is quiet, so with an assistive technology
 * listening the name is renewed from the timer itself at each minute it names; with none listening,
 * nothing runs for it.
 */
export function NotchControl({
  status,
  ticker,
  onKeyboardPress,
}: {
  status: TimerStatus
  ticker: RemainingSource | null
  onKeyboardPress: () => void
}) {
  const env = useNotchEnvironment()
  const listening = useSelect(env.assistive, (s) => s.listening)
  const source = ticker ?? noRemaining
  const tickerName = useSyncExternalStore(source.subscribe, () =>
    notchControlName(status, source.remainingMs()),
  )
  const [, renew] = useReducer((n: number) => n + 1, 0)
  const ownName = listening ? notchControlName(status, leftBy(env.timer.getState(), env.now())) : null

  useEffect(() => {
    if (!listening || !counting(status)) return
    const left = leftBy(env.timer.getState(), env.now())
    if (left <= 0) return
    // The name counts started minutes, so it changes when the time left crosses a whole minute.
    const id = env.timers.setTimeout(renew, ((left - 1) % 60_000) + 1)
    return () => env.timers.clearTimeout(id)
  }, [env, listening, status, ownName])

  return (
    <button
      type="button"
      data-notch-control
      aria-label={ownName ?? tickerName}
      className="notch-control"
      onClick={(event) => {
        if (event.detail === 0) onKeyboardPress()
      }}
    />
  )
}
