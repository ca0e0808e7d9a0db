// The part of the Web Audio interface the sound engine uses, so tests can stand a recording fake
// in for the browser's audio context.

export interface ParamLike {
  value: number
  setValueAtTime(value: number, time: number): unknown
  linearRampToValueAtTime(value: number, time: number): unknown
  exponentialRampToValueAtTime(value: number, time: number): unknown
  cancelScheduledValues(time: number): unknown
}

export interface NodeLike {
  connect(destination: NodeLike): unknown
  disconnect(): void
}

export interface GainLike extends NodeLike {
  readonly gain: ParamLike
}

export interface BufferLike {
  readonly duration: number
  getChannelData(channel: number): Float32Array
}

export interface ScheduledLike extends NodeLike {
  start(when?: number, offset?: number): void
  stop(when?: number): void
}

export interface SourceLike extends ScheduledLike {
  buffer: BufferLike | null
  loop: boolean
  loopStart: number
  loopEnd: number
}

export interface OscillatorLike extends ScheduledLike {
  type: OscillatorType
  readonly frequency: ParamLike
  onended: ((event: Event) => unknown) | null
}

export interface AudioContextLike {
  readonly currentTime: number
  readonly sampleRate: number
  readonly destination: NodeLike
  createGain(): GainLike
  createOscillator(): OscillatorLike
  createBufferSource(): SourceLike
  createBuffer(channels: number, length: number, sampleRate: number): BufferLike
  decodeAudioData(data: ArrayBuffer): Promise<BufferLike>
  resume(): Promise<void>
  suspend(): Promise<void>
}

/** The quietest level an exponential ramp can start from or fall to (it can never reach 0). */
export const FLOOR = 0.0001
