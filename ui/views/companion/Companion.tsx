import { useLayoutEffect, useState, type MouseEvent, type Ref } from 'react'
import { startCompanionEngine, type CompanionEngine, type CompanionPicture } from './companionEngine'
import type { CompanionInputs } from './companionPlayer'
import { CompanionSprite } from './CompanionSprite'
import { useCompanionEnvironment, type CompanionEnvironment } from './environment'
import type { CompanionSeating } from './seat'
import { moodOpacity, spriteFrame } from './sprite'

export interface CompanionProps {
  /** The image width in points. */
  size: number
  /** A pokeable companion takes clicks for itself and answers them with "poke". */
  poke?: boolean
  /** The collapsed notch's companion: played by the host while the shape rests, the page asleep. */
  wings?: CompanionSeating
  /** The image's box, for measuring where it is drawn. */
  boxRef?: Ref<HTMLDivElement>
}

/** The pixel companion: its mood, loops, gestures and breathing, drawn `size` points wide. */
export function Companion({ size, poke = false, wings, boxRef }: CompanionProps) {
  const env = useCompanionEnvironment()
  // Both are read once, when the instance appears.
  const [reducedMotion] = useState(() => env.prefersReducedMotion())
  const [pixelRatio] = useState(() => env.devicePixelRatio())
  const shown = useCompanionPicture(env, { reducedMotion, size, pixelRatio }, wings)
  if (!shown) return null

  const unit = size / spriteFrame.width
  const onClick = (event: MouseEvent) => {
    event.stopPropagation()
    env.gestures.trigger('poke')
  }
  const swallow = (event: MouseEvent) => event.stopPropagation()

  return (
    <div
      ref={boxRef}
      data-mood={shown.view.mood}
      data-gesture={shown.view.gesture ?? undefined}
      onClick={poke ? onClick : undefined}
      onDoubleClick={poke ? swallow : undefined}
      style={{
        width: size,
        height: (size * spriteFrame.height) / spriteFrame.width,
        flex: 'none',
        opacity: moodOpacity[shown.view.mood],
        transition: 'opacity 0.3s',
        cursor: poke ? 'pointer' : undefined,
        pointerEvents: poke ? 'auto' : 'none',
      }}
    >
      <div
        style={{
          transform:
            shown.dx || shown.dy ? `translate(${shown.dx * unit}px, ${shown.dy * unit}px)` : undefined,
        }}
      >
        <CompanionSprite frame={shown.view.frame} size={size} breath={shown.breath} />
      </div>
    </div>
  )
}

/**
 * The engine's pictures, from the first frame drawn (a pending request included). Seated in resting
 * wings, its engine stops while the host plays (the page then renders nothing) and carries on from the
 * host's picture when the page draws again.
 */
function useCompanionPicture(
  env: CompanionEnvironment,
  { reducedMotion, size, pixelRatio }: { reducedMotion: boolean; size: number; pixelRatio: number },
  wings: CompanionSeating | undefined,
): CompanionPicture | null {
  const [picture, setPicture] = useState<CompanionPicture | null>(null)
  useLayoutEffect(() => {
    const read = (): CompanionInputs => {
      const { state, typing } = env.surface.getState()
      const { nonce, gesture } = env.gestures.getState()
      return {
        status: env.timer.getState().status,
        surface: state,
        typing,
        hasNotch: env.notch.hasNotch(),
        reducedMotion,
        nonce,
        gesture,
      }
    }
    const deps = { scheduler: env.scheduler, random: env.random, size, pixelRatio }
    let engine: CompanionEngine | null = null
    let offEngine = () => {}
    const run = (next: CompanionEngine) => {
      engine = next
      offEngine = next.subscribe(() => setPicture(next.picture()))
      setPicture(next.picture())
    }
    const halt = () => {
      offEngine()
      engine?.stop()
      engine = null
    }
    run(startCompanionEngine(read(), deps))
    const update = () => {
      if (engine) engine.update(read())
      else wings?.companionChanged()
    }
    const unsubscribe = [
      env.timer.subscribe(update),
      env.surface.subscribe(update),
      env.gestures.subscribe(update),
      env.notch.subscribe(update),
    ]
    const leave = wings?.seat({
      inputs: read,
      size,
      pixelRatio,
      sleep() {
        const position = engine?.position() ?? null
        halt()
        return position
      },
      wake(from, inputs) {
        halt()
        run(startCompanionEngine(inputs, deps, from))
        engine?.update(read())
      },
    })
    return () => {
      leave?.()
      for (const off of unsubscribe) off()
      halt()
    }
  }, [env, reducedMotion, size, pixelRatio, wings])
  return picture
}
