import { AnimatePresence, motion } from 'motion/react'
import { useEffect, useLayoutEffect, useRef, useState, useSyncExternalStore } from 'react'
import { readSetting, settings } from '../../engine/settings'
import { browserScheduler } from '../companion/scheduler'
import { useNotchEnvironment } from './environment'
import { HINT_BOB_POINTS, HINT_STEP_MS, hintBobAt } from './hintBob'
import { runSteppedLoop } from './steppedLoop'
import { secondaryAt } from '../kit/tokens'
import { useSelect } from '../kit/useSelect'

const HINT_TEXT = '↑ click the notch'
const HINT_SIZE = 9
/** The look the host draws it with: secondary at 70 %. */
const HINT_COLOR = { color: '#a1a1aa', opacity: 0.7 }
/** Room around the letters in the box the window keeps for the hint without a compositor. */
const BOX_MARGIN = 4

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
  // While the host plays the resting wings it draws the hint too, bobbing on the same clock; the page's
  // own stays hidden and still until the page draws again.
  const hostPlays = useSyncExternalStore(env.wings.subscribe, env.wings.getState)
  const [bobStart] = useState(() => browserScheduler.now())
  const [bob, setBob] = useState(0)
  useEffect(() => {
    if (!shown || reducedMotion || hostPlays) return
    return runSteppedLoop(hintBobAt, HINT_STEP_MS, setBob, browserScheduler, bobStart)
  }, [shown, reducedMotion, hostPlays, bobStart])
  const line = useRef<HTMLSpanElement>(null)
  const baseline = useRef<HTMLSpanElement>(null)
  const bobRef = useRef(bob)
  bobRef.current = bob
  // Without a compositor the window shows only what it is cut to: the host keeps the hint's box, through
  // its whole bob, apart from the shape. Measured again once the fonts are in, which may widen the line.
  useLayoutEffect(() => {
    if (!shown) return
    let live = true
    const send = () => {
      const text = line.current
      if (!live || !text) return
      const box = text.getBoundingClientRect()
      const top = box.top - bobRef.current
      const [left, right] = [
        Math.max(0, Math.floor(box.left - BOX_MARGIN)),
        Math.ceil(box.right + BOX_MARGIN),
      ]
      const [upper, lower] = [
        Math.max(0, Math.floor(top - BOX_MARGIN)),
        Math.ceil(top + box.height + HINT_BOB_POINTS + BOX_MARGIN),
      ]
      env.host.setHintBox({ x: left, y: upper, width: right - left, height: lower - upper })
    }
    send()
    document.fonts?.ready.then(send, () => {})
    return () => {
      live = false
      env.host.setHintBox(null)
    }
  }, [env, shown, top])
  useLayoutEffect(() => {
    if (!shown) return
    return env.wings.hint({
      measure() {
        const text = line.current
        const mark = baseline.current
        if (!text || !mark) return null
        const style = getComputedStyle(text)
        return {
          text: HINT_TEXT.toUpperCase(),
          fontFamily: style.fontFamily,
          left: text.getBoundingClientRect().left,
          // Where the text sits at rest, whatever its bob now.
          baseline: mark.getBoundingClientRect().bottom - bobRef.current,
          fontSize: HINT_SIZE,
          letterSpacing: parseFloat(style.letterSpacing) || 0,
          ...HINT_COLOR,
        }
      },
      bobAt: (at) => (reducedMotion ? 0 : hintBobAt(at - bobStart)),
    })
  }, [env, shown, reducedMotion, bobStart])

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
            fontSize: HINT_SIZE,
            letterSpacing: '0.2em',
            whiteSpace: 'nowrap',
            textTransform: 'uppercase',
            color: secondaryAt(70),
          }}
        >
          <div style={{ transform: `translateY(${bob}px)`, visibility: hostPlays ? 'hidden' : undefined }}>
            <span ref={line}>
              {HINT_TEXT}
              <span ref={baseline} style={{ display: 'inline-block', width: 0, height: 0 }} />
            </span>
          </div>
        </motion.div>
      )}
    </AnimatePresence>
  )
}
