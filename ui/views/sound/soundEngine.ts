// Plays and fades the ambient loops and the chimes in this window. It decides nothing about when:
// the session lifecycle calls it on changes of the timer.

import {
  FLOOR,
  type AudioContextLike,
  type BufferLike,
  type GainLike,
  type NodeLike,
  type SourceLike,
} from './audioGraph'
import { playChimeTones } from './chimes'
import { createNoiseBuffer } from './noise'
import { isRecordedKind, NOISE_LOOP_GAIN, recordings, type RecordedKind } from './soundChoices'

const FADE_IN_S = 2
const FADE_OUT_S = 1.5
// The fade plus a little, so the sources stop only once they are silent.
const RELEASE_MS = 1_700
const VOLUME_GLIDE_S = 0.25
const LOOP_MARGIN_S = 1
// After the last tone stops, before the context is put to sleep.
const CHIME_TAIL_MS = 200

export interface SoundEngineDeps {
  createContext: () => AudioContextLike
  fetchRecording: (url: string) => Promise<ArrayBuffer>
  setTimeout: (run: () => void, ms: number) => unknown
  random: () => number
}

const browserDeps: SoundEngineDeps = {
  createContext: () => new AudioContext(),
  fetchRecording: async (url) => {
    const response = await fetch(url)
    if (!response.ok) throw new Error(`${url}: ${response.status}`)
    return response.arrayBuffer()
  },
  setTimeout: (run, ms) => globalThis.setTimeout(run, ms),
  random: Math.random,
}

/**
 * Drops what is scheduled on the gain and pins it at the level it has reached (read first: some
 * engines answer the level of the cancelled timeline once its changes are gone).
 */
function holdLevel(context: AudioContextLike, node: GainLike) {
  const level = node.gain
  const reached = Math.max(FLOOR, level.value)
  level.cancelScheduledValues(context.currentTime)
  level.setValueAtTime(reached, context.currentTime)
  return level
}

const clamp01 = (value: number) => (Number.isNaN(value) ? 0 : Math.min(1, Math.max(0, value)))

export function createSoundEngine(overrides: Partial<SoundEngineDeps> = {}) {
  const deps: SoundEngineDeps = { ...browserDeps, ...overrides }
  let context: AudioContextLike | null = null
  let master: GainLike | null = null
  let nodes: NodeLike[] = []
  let sources: SourceLike[] = []
  // Moves at every start and stop, so a recording that finishes loading late knows it is stale.
  let generation = 0
  let cached: { kind: RecordedKind; audio: BufferLike } | null = null
  let volume = 1
  let chimesOn = true
  let chimesSounding = 0

  /** The audio context, created on first use; asked to run, never awaited. */
  const audio = (): AudioContextLike | null => {
    try {
      context ??= deps.createContext()
      context.resume().catch(() => {})
    } catch {
      // Without audio there is nothing to play; the calls stay harmless.
    }
    return context
  }

  /**
   * A running context keeps the audio device's thread pulling silence for ever (a few percent of a
   * core): once no loop and no chime sounds, it sleeps until the next sound resumes it.
   */
  const suspendIfSilent = () => {
    if (context === null || master !== null || chimesSounding > 0) return
    context.suspend().catch(() => {})
  }

  const startSource = (
    ctx: AudioContextLike,
    output: GainLike,
    source: SourceLike,
    loopGain: number,
    offset: number,
  ) => {
    const stage = ctx.createGain()
    stage.gain.value = loopGain
    source.connect(stage)
    stage.connect(output)
    source.start(0, offset)
    nodes = [source, stage]
    sources = [source]
  }

  const startRecording = (ctx: AudioContextLike, kind: RecordedKind, decoded: BufferLike, mine: number) => {
    if (mine !== generation || master === null) return
    const source = ctx.createBufferSource()
    source.buffer = decoded
    source.loop = true
    source.loopStart = LOOP_MARGIN_S
    source.loopEnd = Math.max(2 * LOOP_MARGIN_S, decoded.duration - LOOP_MARGIN_S)
    startSource(ctx, master, source, recordings[kind].loopGain, LOOP_MARGIN_S)
  }

  const loadRecording = (ctx: AudioContextLike, kind: RecordedKind, mine: number) => {
    if (cached?.kind === kind) {
      startRecording(ctx, kind, cached.audio, mine)
      return
    }
    deps
      .fetchRecording(recordings[kind].url)
      .then((bytes) => ctx.decodeAudioData(bytes))
      .then((decoded) => {
        cached = { kind, audio: decoded }
        startRecording(ctx, kind, decoded, mine)
      })
      // A recording that cannot be fetched or decoded plays nothing; the next start tries again.
      .catch(() => {})
  }

  const startNoise = (ctx: AudioContextLike, output: GainLike) => {
    const source = ctx.createBufferSource()
    source.buffer = createNoiseBuffer(ctx, deps.random)
    source.loop = true
    startSource(ctx, output, source, NOISE_LOOP_GAIN, 0)
  }

  const stopAmbient = (): void => {
    generation++
    const fading = master
    const held = nodes
    const heldSources = sources
    master = null
    nodes = []
    sources = []
    if (fading === null || context === null) return
    holdLevel(context, fading).exponentialRampToValueAtTime(FLOOR, context.currentTime + FADE_OUT_S)
    deps.setTimeout(() => {
      for (const source of heldSources) {
        try {
          source.stop()
        } catch {
          // Already stopped.
        }
      }
      for (const node of held) node.disconnect()
      fading.disconnect()
      suspendIfSilent()
    }, RELEASE_MS)
  }

  const playAmbient = (value: string): void => {
    stopAmbient()
    if (value === 'none') return
    const ctx = audio()
    if (ctx === null) return
    const mine = ++generation
    const output = ctx.createGain()
    output.connect(ctx.destination)
    const now = ctx.currentTime
    output.gain.setValueAtTime(FLOOR, now)
    output.gain.exponentialRampToValueAtTime(Math.max(FLOOR, volume), now + FADE_IN_S)
    master = output
    if (value === 'noise') startNoise(ctx, output)
    else if (isRecordedKind(value)) loadRecording(ctx, value, mine)
    // Anything else keeps its silent master until the next stop.
  }

  const applyVolume = (value: number): void => {
    volume = clamp01(value)
    if (master === null || context === null) return
    holdLevel(context, master).linearRampToValueAtTime(
      Math.max(FLOOR, volume),
      context.currentTime + VOLUME_GLIDE_S,
    )
  }

  const playChime = (kind: string): void => {
    if (!chimesOn || !(volume > 0)) return
    const ctx = audio()
    if (ctx === null) return
    const seconds = playChimeTones(ctx, kind, volume)
    chimesSounding++
    deps.setTimeout(
      () => {
        chimesSounding--
        suspendIfSilent()
      },
      seconds * 1000 + CHIME_TAIL_MS,
    )
  }

  return {
    playAmbient,
    stopAmbient,
    playChime,
    applyVolume,
    applyChimesEnabled: (on: boolean): void => {
      chimesOn = on
    },
  }
}

export type SoundEngine = ReturnType<typeof createSoundEngine>
