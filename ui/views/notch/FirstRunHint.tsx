import { AnimatePresence, motion } from 'motion/react'
import { useEffect, useState } from 'react'
import { readSetting, settings } from '../../engine/settings'
import { useNotchEnvironment } from './environment'
import { hintBobAt } from './hintBob'
import { runSteppedLoop } from './steppedLoop'
import { secondaryAt } from './tokens'
import { useSelect } from './useSelect'

const seen = settings.seenFirstRunHint

/** "↑ click the notch" under the collapsed shape, until the surface first leaves idle. */
export function FirstRunHint({
  top,
  present,
  reducedMotion,
}: {
  top: number
  present: boolean
  reducedMotion: boolean
}) {
  const env = useNotchEnvironment()
  const state = useSelect(env.surface, (s) => s.state)
  // Hidden until the stored answer says it was never seen; a failed read keeps it hidden.
  const [visible, setVisible] = useState(false)
  useEffect(() => {
    let live = true
    env.host.getSetting(seen.key).then(
      (value) => {
        if (live && !readSetting(seen, value)) setVisible(true)
      },
      () => {},
    )
    return () => {
      live = false
    }
  }, [env])

  useEffect(() => {
    if (visible && state !== 'idle') {
      setVisible(false)
      env.host.setSetting(seen.key, seen.write(true)).catch(() => {})
    }
  }, [visible, state, env])

  const shown = visible && present
  const [bob, setBob] = useState(0)
  useEffect(() => {
    if (!shown || reducedMotion) return
    return runSteppedLoop(hintBobAt, 50, setBob)
  }, [shown, reducedMotion])

  return (
    <AnimatePresence>
      {shown && (
        <motion.div
          key="hint"
          data-first-run-hint
          initial={{ opacity: 0 }}
          animate={{ opacity: 1, transition: { duration: 0.5, delay: 1 } }}
          exit={{ opacity: 0, transition: { duration: 0.2 } }}
          style={{
            position: 'absolute',
            top,
            left: 0,
            right: 0,
            textAlign: 'center',
            pointerEvents: 'none',
            fontFamily: 'var(--font-mono)',
            fontSize: 9,
            letterSpacing: '0.2em',
            whiteSpace: 'nowrap',
            textTransform: 'uppercase',
            color: secondaryAt(70),
          }}
        >
          <div style={{ transform: `translateY(${bob}px)` }}>↑ click the notch</div>
        </motion.div>
      )}
    </AnimatePresence>
  )
}
