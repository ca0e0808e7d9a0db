// Bench page: the collapsed idle notch with only the 20-point companion in it, in one of
// several variants chosen at build time, or a gallery of moods and sizes for screenshots.
//   stepped  the companion as shipped (breathing redrawn only when the outline moves)
//   smooth   the same with breathing as an endless CSS animation (the straightforward way)
//   still    reduced motion: nothing moves at all (the page's own floor)
//   tick     the bare sprite blinking once a second: the cost of one redraw of the companion
//   peeks    the companion as shipped, its idle gesture always "peek" (the walk out and back), ~28 s
//            apart: its heaviest idle load, the same in every run
//   gallery  every mood at 20, 44 and 48 points

import { useEffect, useState, type ReactNode } from 'react'
import { createRoot } from 'react-dom/client'
import { createStore } from 'zustand/vanilla'
import '../../ui/assets/style.css'
import { createBridge } from '../../ui/engine/bridge'
import { createGestureStore } from '../../ui/engine/timer/gestureStore'
import { createTimerStore, type TimerStatus } from '../../ui/engine/timer/timerStore'
import { createShellTransport, type ShellWindow } from '../../ui/engine/transport'
import { Companion } from '../../ui/views/companion/Companion'
import { CompanionSprite } from '../../ui/views/companion/CompanionSprite'
import { moodFrames } from '../../ui/views/companion/sprite'
import { CompanionEnvironmentContext, type CompanionEnvironment } from '../../ui/views/companion/environment'
import { createNotchPresence } from '../../ui/views/companion/notchPresence'
import { browserScheduler } from '../../ui/views/companion/scheduler'
import { createSurfaceStore, type SurfaceState } from '../../ui/engine/notch/surfaceStore'

const variant: string = import.meta.env.VITE_COMPANION_VARIANT ?? 'stepped'

const NOTCH_WIDTH = 190
const MENU_BAR_HEIGHT = 38

/** The collapsed idle shape: companion centred in the left wing, raised 2 points. */
function CollapsedNotch({ children }: { children: ReactNode }) {
  const width = NOTCH_WIDTH + 64
  return (
    <div
      style={{
        position: 'absolute',
        top: 0,
        left: `calc(50% - ${width / 2}px)`,
        width,
        height: MENU_BAR_HEIGHT,
        background: '#000',
        borderRadius: '0 0 12px 12px',
        display: 'flex',
      }}
    >
      <div style={{ flex: 1, display: 'flex', alignItems: 'center', justifyContent: 'center' }}>
        <div style={{ marginTop: -4 }}>{children}</div>
      </div>
      <div style={{ width: NOTCH_WIDTH }} />
      <div style={{ flex: 1 }} />
    </div>
  )
}

const smoothBreathing = `
@keyframes bench-breathe { 0%, 100% { transform: scale(1, 1) } 50% { transform: scale(0.98, 1.04) } }
[data-part="breath"] {
  transform-box: view-box;
  transform-origin: 10px 16px;
  animation: bench-breathe 8s ease-in-out infinite;
}`

// This page's own composition: its transport announces the page to the host, and the companion
// gets the stores and host question a notch window would give it.
const bridge = createBridge(createShellTransport(window as unknown as ShellWindow))
const browserEnvironment: CompanionEnvironment = {
  timer: createTimerStore(),
  gestures: createGestureStore(),
  surface: createSurfaceStore(),
  notch: createNotchPresence(bridge.notch.getGeometry),
  scheduler: browserScheduler,
  random: Math.random,
  prefersReducedMotion: () => window.matchMedia?.('(prefers-reduced-motion: reduce)').matches === true,
  devicePixelRatio: () => window.devicePixelRatio || 1,
}

function environmentFor(status: TimerStatus, state: SurfaceState, typing = false): CompanionEnvironment {
  const timer = createTimerStore()
  timer.merge({ status })
  const surface = createStore<{ state: SurfaceState; typing: boolean }>()(() => ({ state, typing }))
  return { ...browserEnvironment, timer, surface }
}

const moods: [string, CompanionEnvironment][] = [
  ['neutral', environmentFor('idle', 'idle')],
  ['attentive', environmentFor('idle', 'hover')],
  ['thinking', environmentFor('idle', 'expanded', true)],
  ['focused', environmentFor('running', 'idle')],
  ['relaxed', environmentFor('paused', 'idle')],
  ['happy', environmentFor('completed', 'expanded')],
  ['sleepy', environmentFor('break', 'idle')],
]

function Gallery() {
  return (
    <>
      <CollapsedNotch>
        <Companion size={20} />
      </CollapsedNotch>
      <div style={{ position: 'absolute', top: 60, left: 10, right: 10, background: '#000', padding: 12 }}>
        {[20, 44, 48].map((size) => (
          <div key={size} style={{ display: 'flex', gap: 16, alignItems: 'flex-end', height: 70 }}>
            {moods.map(([name, env]) => (
              <CompanionEnvironmentContext.Provider key={name} value={env}>
                <div style={{ width: 52, display: 'flex', justifyContent: 'center' }}>
                  <Companion size={size} />
                </div>
              </CompanionEnvironmentContext.Provider>
            ))}
          </div>
        ))}
      </div>
    </>
  )
}

function Tick() {
  const [blink, setBlink] = useState(false)
  useEffect(() => {
    const id = window.setInterval(() => setBlink((b) => !b), 1000)
    return () => window.clearInterval(id)
  }, [])
  const frame = moodFrames.neutral[blink ? 5 : 0]!
  return <CompanionSprite frame={frame} size={20} breath={{ sx: 1, sy: 1 }} />
}

const stillEnvironment: CompanionEnvironment = { ...browserEnvironment, prefersReducedMotion: () => true }
// 0.1 is never a wave (< 0.07) and always the first idle gesture, "peek"; delays 25 s + 3 s.
const peeksEnvironment: CompanionEnvironment = { ...browserEnvironment, random: () => 0.1 }

function environmentOf(name: string): CompanionEnvironment {
  if (name === 'still') return stillEnvironment
  if (name === 'peeks') return peeksEnvironment
  return browserEnvironment
}

function Page() {
  if (variant === 'gallery') return <Gallery />
  if (variant === 'tick') {
    return (
      <CollapsedNotch>
        <Tick />
      </CollapsedNotch>
    )
  }
  return (
    <CompanionEnvironmentContext.Provider value={environmentOf(variant)}>
      {variant === 'smooth' && <style>{smoothBreathing}</style>}
      <CollapsedNotch>
        <Companion size={20} />
      </CollapsedNotch>
    </CompanionEnvironmentContext.Provider>
  )
}

const container = document.getElementById('root')
if (container) createRoot(container).render(<Page />)
