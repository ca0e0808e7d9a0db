// The companion as data: body, face and overlay pixels, mood loops and one-shot gestures.
// The raw pixels live in spriteData.json so the host can draw its status icon from the same source.

import data from './spriteData.json'

/** Sprite pixel coordinates: x to the right, y downward. */
export type Pixel = readonly [x: number, y: number]
export type Rect = readonly [x: number, y: number, width: number, height: number]

export type FacePart = keyof typeof data.face
export type OverlayPart = keyof typeof data.overlay
export type BodyName = 'body' | keyof typeof data.bodyVariants

export type Mood = 'neutral' | 'attentive' | 'thinking' | 'focused' | 'relaxed' | 'happy' | 'sleepy'

/** One step of an animation; offsets are in sprite pixels. */
export interface Frame {
  readonly face: readonly Pixel[]
  readonly body: BodyName
  readonly overlay: readonly Pixel[]
  /** The parts the pixels come from, by name: what the host paints from its own copy of the sprite. */
  readonly faceParts: readonly FacePart[]
  readonly overlayParts: readonly OverlayPart[]
  readonly dx: number
  readonly dy: number
  readonly ms: number
}

/** The visible 16 × 13 frame; pixels outside it are still drawn. */
export const spriteFrame = data.frame
export const spriteColors = data.colors

const asPixels = (list: readonly (readonly number[])[]): readonly Pixel[] =>
  list.map(([x = 0, y = 0]) => [x, y] as const)
const asRect = ([x = 0, y = 0, w = 0, h = 0]: readonly number[]): Rect => [x, y, w, h]

const defaultBody: readonly Rect[] = data.body.map(asRect)

function variant(name: keyof typeof data.bodyVariants): readonly Rect[] {
  const { replaces, rect } = data.bodyVariants[name]
  return defaultBody.map((r, i) => (i === replaces ? asRect(rect) : r))
}

export const bodies: Readonly<Record<BodyName, readonly Rect[]>> = {
  body: defaultBody,
  bodyEarUp: variant('bodyEarUp'),
  bodyStepLeft: variant('bodyStepLeft'),
  bodyStepRight: variant('bodyStepRight'),
}

const pixelSets = <K extends string>(sets: Record<K, number[][]>) =>
  Object.fromEntries(Object.entries<number[][]>(sets).map(([k, v]) => [k, asPixels(v)])) as Record<
    K,
    readonly Pixel[]
  >

export const facePixels: Readonly<Record<FacePart, readonly Pixel[]>> = pixelSets(data.face)
export const overlayPixels: Readonly<Record<OverlayPart, readonly Pixel[]>> = pixelSets(data.overlay)

export const restFace = data.faces.rest as FacePart[]
export const gladFace = data.faces.glad as FacePart[]
export const alertFace = data.faces.alert as FacePart[]

interface FrameExtras {
  body?: BodyName
  overlay?: readonly OverlayPart[]
  dx?: number
  dy?: number
}

function frame(face: readonly FacePart[], ms: number, extras: FrameExtras = {}): Frame {
  const overlay = extras.overlay ?? []
  return {
    face: face.flatMap((part) => facePixels[part]),
    body: extras.body ?? 'body',
    overlay: overlay.flatMap((part) => overlayPixels[part]),
    faceParts: face,
    overlayParts: overlay,
    dx: extras.dx ?? 0,
    dy: extras.dy ?? 0,
    ms,
  }
}

export const moodOpacity: Readonly<Record<Mood, number>> = {
  neutral: 0.9,
  attentive: 1,
  thinking: 1,
  focused: 0.75,
  relaxed: 0.8,
  happy: 1,
  sleepy: 0.65,
}

const lookUp: FacePart[] = ['eyeRings', 'pupilUp', 'mouth']
const lookLeft: FacePart[] = ['eyeRings', 'pupilLeft', 'mouth']
const puzzled: FacePart[] = ['eyeRings', 'pupilUpLeft', 'browsQuizzical']
const both: OverlayPart[] = ['sparkleLeft', 'sparkleRight']

export const moodFrames: Readonly<Record<Mood, readonly Frame[]>> = {
  neutral: [
    frame(restFace, 2600),
    frame(lookLeft, 900),
    frame(restFace, 1600),
    frame(restFace, 180, { body: 'bodyEarUp' }),
    frame(restFace, 2200),
    frame(['closedEyes', 'mouth'], 120),
  ],
  attentive: [
    frame(lookUp, 480, { overlay: ['sparkleLeft'] }),
    frame(lookUp, 480, { overlay: ['sparkleRight'] }),
    frame(lookUp, 700, { overlay: both }),
    frame(['closedEyes', 'mouth'], 120, { overlay: both }),
  ],
  thinking: [
    frame(puzzled, 700, { overlay: ['thoughtDots1'] }),
    frame(puzzled, 700, { overlay: ['thoughtDots2'] }),
    frame(puzzled, 900, { overlay: ['thoughtDots3'] }),
    frame(['eyeRings', 'pupilUp', 'browsQuizzical'], 800, { overlay: ['thoughtDots3'] }),
  ],
  focused: [frame(['solidEyes'], 12000), frame(['closedEyes'], 150)],
  relaxed: [
    frame(['closedEyes', 'mouth'], 2800),
    frame(['closedEyes', 'mouthOpen'], 600),
    frame(['closedEyes', 'mouth'], 1200),
    frame(['solidEyes', 'mouth'], 700),
    frame(['closedEyes', 'mouth'], 180, { body: 'bodyEarUp' }),
  ],
  happy: [
    frame(gladFace, 420, { overlay: both }),
    frame(gladFace, 260, { overlay: ['sparkleLeft'], dy: -1 }),
    frame(gladFace, 420, { overlay: ['sparkleRight'] }),
  ],
  sleepy: [
    frame(['closedEyes'], 900),
    frame(['closedEyes'], 900, { overlay: ['sleepMarkSmall'] }),
    frame(['closedEyes'], 1500, { overlay: ['sleepMarkSmall', 'sleepMarkLarge'] }),
    frame(['closedEyes'], 900, { overlay: ['sleepMarkLarge'] }),
  ],
}

const WALK_STRIDE = 4
const WALK_STEP_MS = 170
const WALK_LIFT = -0.7

/** Walks from offset `from` to `to` in strides of 4 sprite pixels, two frames a stride. */
export function walkFrames(from: number, to: number, face: readonly FacePart[]): Frame[] {
  const frames: Frame[] = []
  const direction = Math.sign(to - from)
  let at = from
  for (let step = 1; at !== to; step++) {
    const next = direction > 0 ? Math.min(to, at + WALK_STRIDE) : Math.max(to, at - WALK_STRIDE)
    const body: BodyName = step % 2 === 1 ? 'bodyStepLeft' : 'bodyStepRight'
    frames.push(frame(face, WALK_STEP_MS, { body, dx: (at + next) / 2, dy: WALK_LIFT }))
    frames.push(frame(face, WALK_STEP_MS, { dx: next }))
    at = next
  }
  return frames
}

const watching: FacePart[] = ['eyeRings', 'pupilRest']
const watchingLeft: FacePart[] = ['eyeRings', 'pupilLeft']

/** The companion slips toward the notch and back; with a real notch it hides inside it a while. */
export function peekFrames(hasNotch: boolean): Frame[] {
  const out = hasNotch
    ? [
        ...walkFrames(0, 36, watching),
        frame([], 1400, { dx: 36 }),
        frame(watchingLeft, 800, { dx: 34 }),
        ...walkFrames(34, 0, watchingLeft),
      ]
    : [
        ...walkFrames(0, 18, watching),
        frame(watchingLeft, 800, { dx: 18 }),
        ...walkFrames(18, 0, watchingLeft),
      ]
  return [frame(restFace, 700), ...out, frame(gladFace, 260, { dy: WALK_LIFT }), frame(restFace, 400)]
}

export type GestureId =
  | 'greet'
  | 'startle'
  | 'yawn'
  | 'shuffle'
  | 'stretch'
  | 'lookAround'
  | 'sidestep'
  | 'wave'
  | 'milestoneHalf'
  | 'finalMinute'
  | 'smile'
  | 'poke'
  | 'jumpPush'
  | 'peek'

/** Gestures with fixed frames; "peek" depends on the screen and is built by `peekFrames`. */
export type TableGesture = Exclude<GestureId, 'peek'>

const shuffleStep = [
  frame(restFace, 180, { body: 'bodyStepLeft', dx: -0.5 }),
  frame(restFace, 180, { body: 'bodyStepRight', dx: 0.5 }),
]

export const gestureFrames: Readonly<Record<TableGesture, readonly Frame[]>> = {
  greet: [frame(gladFace, 240, { dy: -1 }), frame(lookUp, 320)],
  startle: [
    frame(['eyeRings', 'browsRaised'], 260, { overlay: ['startleMarks'], dy: -0.5 }),
    frame(alertFace, 520),
    frame(restFace, 350),
  ],
  yawn: [frame(['closedEyes', 'mouthOpen'], 850, { dy: -0.5 }), frame(['closedEyes', 'mouth'], 400)],
  shuffle: [...shuffleStep, ...shuffleStep],
  stretch: [
    frame(alertFace, 320, { dy: -1 }),
    frame(['closedEyes'], 520, { dy: -1.3 }),
    frame(restFace, 420),
  ],
  lookAround: [
    frame(lookLeft, 520),
    frame(['eyeRings', 'pupilRight', 'mouth'], 520),
    frame(lookUp, 420),
    frame(restFace, 400),
  ],
  sidestep: [
    ...walkFrames(0, 12, watching),
    frame(['eyeRings', 'pupilRight', 'mouth'], 700, { dx: 12 }),
    ...walkFrames(12, 0, watchingLeft),
  ],
  wave: [
    frame(gladFace, 260, { overlay: ['sparkleRight'], dx: 1, dy: -0.5 }),
    frame(gladFace, 260, { overlay: ['sparkleLeft'], dx: -1 }),
    frame(gladFace, 260, { overlay: ['sparkleRight'], dx: 1 }),
    frame(restFace, 320),
  ],
  milestoneHalf: [frame(lookUp, 320), frame(['happyEyes', 'mouth'], 520), frame(['solidEyes'], 300)],
  finalMinute: [frame(alertFace, 420), frame(['solidEyes'], 320)],
  smile: [frame(gladFace, 700), frame(restFace, 200)],
  poke: [frame(alertFace, 220, { dy: -1 }), frame(gladFace, 360)],
  jumpPush: [frame(restFace, 160, { dy: 0.6 }), frame(alertFace, 260, { dy: -1.4 }), frame(gladFace, 380)],
}

/** Idle picks, in order; "peek" and "lookAround" are listed twice to come up twice as often. */
export const idleGestures: readonly GestureId[] = [
  'peek',
  'shuffle',
  'lookAround',
  'stretch',
  'sidestep',
  'peek',
  'lookAround',
  'yawn',
]

export function isTableGesture(name: unknown): name is TableGesture {
  return typeof name === 'string' && Object.hasOwn(gestureFrames, name)
}

export function framesOf(gesture: GestureId, hasNotch: boolean): readonly Frame[] {
  return gesture === 'peek' ? peekFrames(hasNotch) : gestureFrames[gesture]
}

export const totalMs = (frames: readonly Frame[]): number => frames.reduce((sum, f) => sum + f.ms, 0)
