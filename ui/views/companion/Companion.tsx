import { useEffect, useLayoutEffect, useMemo, useRef, useState, type MouseEvent, type Ref } from 'react'
import { useHeldWhilePainted } from '../notch/useHeldWhilePainted'
import { pageDrawnWings, type WingPainter } from '../notch/wingPainter'
import { breathCycleFor, breathSteps, NO_BREATH, playBreath, type BreathScale } from './breathing'
import { startCompanionPlayer, type CompanionInputs, type CompanionView } from './companionPlayer'
import { CompanionSprite } from './CompanionSprite'
import { useCompanionEnvironment, type CompanionEnvironment } from './environment'
import type { Scheduler } from './scheduler'
import { moodOpacity, spriteFrame, type Mood } from './sprite'
import {
  horizontalSpring,
  playSteppedSpring,
  verticalSpring,
  type SpringConfig,
  type SteppedSpring,
} from './spring'

// A sprite pixel of a companion this small is little more than a device pixel, and its glides
// (a walk redraws it ~26 times a second) are most of its idle repaints: they are drawn on a beat
// of 12 a second.
const SMALL_SIZE = 32
const SMALL_GLIDE_CADENCE_MS = 83

export interface CompanionProps {
  /** The image width in points. */
  size: number
  /** A pokeable companion takes clicks for itself and answers them with "poke". */
  poke?: boolean
  /** The collapsed notch's companion: painted by the host while the shape rests. */
  painter?: WingPainter
  /** The image's box, for measuring where it is drawn. */
  boxRef?: Ref<HTMLDivElement>
}

interface Picture {
  view: CompanionView
  breath: BreathScale
  dx: number
  dy: number
}

/** The pixel companion: its mood, loops, gestures and breathing, drawn `size` points wide. */
export function Companion({ size, poke = false, painter = pageDrawnWings, boxRef }: CompanionProps) {
  const env = useCompanionEnvironment()
  // Both are read once, when the instance appears.
  const [reducedMotion] = useState(() => env.prefersReducedMotion())
  const [pixelRatio] = useState(() => env.devicePixelRatio())
  const view = useCompanionView(env, reducedMotion)
  const breath = useBreath(view && !reducedMotion ? view.mood : null, size, pixelRatio, env.scheduler)
  const devicePerUnit = (size / spriteFrame.width) * pixelRatio
  const cadenceMs = size < SMALL_SIZE ? SMALL_GLIDE_CADENCE_MS : 0
  const dx = useSpringOffset(view?.frame.dx ?? 0, horizontalSpring, devicePerUnit, cadenceMs, env.scheduler)
  const dy = useSpringOffset(view?.frame.dy ?? 0, verticalSpring, devicePerUnit, cadenceMs, env.scheduler)
  const shown = usePaintedPicture(view && { view, breath, dx, dy }, painter)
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
 * With a painter, every new picture goes to it; while the host paints, the page keeps showing the
 * picture it showed when the host took over, so its own drawing never changes (nor repaints).
 */
function usePaintedPicture(live: Picture | null, painter: WingPainter): Picture | null {
  const { view, breath, dx, dy } = live ?? {}
  useEffect(() => {
    painter.companion(
      view && breath && dx !== undefined && dy !== undefined
        ? {
            body: view.frame.body,
            face: view.frame.faceParts,
            overlay: view.frame.overlayParts,
            dx,
            dy,
            sx: breath.sx,
            sy: breath.sy,
            opacity: moodOpacity[view.mood],
          }
        : null,
    )
  }, [painter, view, breath, dx, dy])
  useEffect(() => () => painter.companion(null), [painter])
  return useHeldWhilePainted(painter, live)
}

function useCompanionView(env: CompanionEnvironment, reducedMotion: boolean): CompanionView | null {
  const [view, setView] = useState<CompanionView | null>(null)
  // Before paint, so the first frame drawn is already the right one (a pending request included).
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
    const player = startCompanionPlayer(read(), { scheduler: env.scheduler, random: env.random })
    const update = () => player.update(read())
    const unsubscribe = [
      player.subscribe(() => setView(player.view())),
      env.timer.subscribe(update),
      env.surface.subscribe(update),
      env.gestures.subscribe(update),
      env.notch.subscribe(update),
    ]
    setView(player.view())
    return () => {
      for (const off of unsubscribe) off()
      player.stop()
    }
  }, [env, reducedMotion])
  return view
}

function useBreath(mood: Mood | null, size: number, pixelRatio: number, scheduler: Scheduler): BreathScale {
  const cycle = mood === null ? null : breathCycleFor(mood)
  const steps = useMemo(() => (cycle ? breathSteps(cycle, size, pixelRatio) : []), [cycle, size, pixelRatio])
  const [scale, setScale] = useState<BreathScale>(NO_BREATH)
  useEffect(() => {
    const show = (next: BreathScale) =>
      setScale((shown) => (shown.sx === next.sx && shown.sy === next.sy ? shown : next))
    if (!cycle) {
      show(NO_BREATH)
      return
    }
    return playBreath(steps, cycle.periodMs, scheduler, show)
  }, [steps, cycle, scheduler])
  return scale
}

/** Follows `target` (sprite pixels) on a spring, redrawn only when it crosses a device pixel. */
function useSpringOffset(
  target: number,
  config: SpringConfig,
  devicePerUnit: number,
  cadenceMs: number,
  scheduler: Scheduler,
): number {
  const [offset, setOffset] = useState(target)
  const spring = useRef<SteppedSpring | null>(null)
  const targetRef = useRef(target)
  targetRef.current = target
  useEffect(() => {
    const started = playSteppedSpring(
      config,
      devicePerUnit,
      scheduler,
      setOffset,
      targetRef.current,
      cadenceMs,
    )
    spring.current = started
    return () => {
      started.stop()
      spring.current = null
    }
  }, [config, devicePerUnit, cadenceMs, scheduler])
  useEffect(() => spring.current?.moveTo(target), [target])
  return offset
}
