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

export interface ScheduledLike extends NodeLike {
  start(when?: number, offset?: number): void
  stop(when?: number): void
}

export interface OscillatorLike extends ScheduledLike {
  type: OscillatorType
  readonly frequency: ParamLike
  onended: ((event: Event) => unknown) | null
}

export interface AudioContextLike {
  readonly currentTime: number
  readonly destination: NodeLike
  createGain(): GainLike
  createOscillator(): OscillatorLike
  resume(): Promise<void>
  suspend(): Promise<void>
}

/** The quietest level an exponential ramp can start from or fall to (it can never reach 0). */
export const FLOOR = 0.0001
