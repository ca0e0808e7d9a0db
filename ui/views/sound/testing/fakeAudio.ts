// A stand-in for the browser's audio context that records the graph and every scheduled change,
// and evaluates automation the way Web Audio does, so a test can read a gain's level at any time.

import type { AudioContextLike, GainLike, NodeLike, OscillatorLike, ParamLike } from '../audioGraph'

export type ParamCall =
  | { call: 'set' | 'linear' | 'exponential'; value: number; time: number }
  | { call: 'cancel'; time: number }
  | { call: 'value'; value: number }

interface Scheduled {
  kind: 'set' | 'linear' | 'exponential'
  value: number
  time: number
}

export class FakeParam implements ParamLike {
  readonly calls: ParamCall[] = []
  private timeline: Scheduled[] = []

  constructor(
    private readonly clock: { currentTime: number },
    private initial: number,
  ) {}

  /** The level at the context's current time, as the rendering thread would report it. */
  get value(): number {
    return this.valueAt(this.clock.currentTime)
  }

  // The engine sets a plain value only on fresh nodes; treating it as a new starting level is enough.
  set value(value: number) {
    this.calls.push({ call: 'value', value })
    this.timeline = []
    this.initial = value
  }

  setValueAtTime(value: number, time: number) {
    this.schedule('set', value, time)
  }

  linearRampToValueAtTime(value: number, time: number) {
    this.schedule('linear', value, time)
  }

  exponentialRampToValueAtTime(value: number, time: number) {
    // Browsers refuse these too: an exponential ramp can neither reach nor leave zero.
    if (!(value > 0) && !(value < 0)) throw new RangeError(`exponential ramp to ${value}`)
    this.schedule('exponential', value, time)
  }

  cancelScheduledValues(time: number) {
    check(time)
    this.calls.push({ call: 'cancel', time })
    this.timeline = this.timeline.filter((event) => event.time < time)
  }

  valueAt(time: number): number {
    let value = this.initial
    let from = 0
    for (const event of this.timeline) {
      if (event.time <= time) {
        value = event.value
        from = event.time
        continue
      }
      if (event.kind === 'set') break
      const progress = (time - from) / (event.time - from)
      if (event.kind === 'linear') return value + (event.value - value) * progress
      return value * Math.pow(event.value / value, progress)
    }
    return value
  }

  private schedule(kind: Scheduled['kind'], value: number, time: number) {
    check(time)
    if (!Number.isFinite(value)) throw new TypeError(`non-finite value ${value}`)
    this.calls.push({ call: kind, value, time })
    this.timeline.push({ kind, value, time })
    this.timeline.sort((a, b) => a.time - b.time)
  }
}

function check(time: number) {
  if (!Number.isFinite(time) || time < 0) throw new RangeError(`bad time ${time}`)
}

export class FakeNode implements NodeLike {
  readonly outputs: NodeLike[] = []
  disconnects = 0

  constructor(readonly label: string) {}

  connect(destination: NodeLike) {
    this.outputs.push(destination)
    return destination
  }

  disconnect() {
    this.outputs.length = 0
    this.disconnects++
  }
}

export class FakeGain extends FakeNode implements GainLike {
  readonly gain: FakeParam

  constructor(clock: { currentTime: number }) {
    super('gain')
    this.gain = new FakeParam(clock, 1)
  }
}

class FakeScheduled extends FakeNode {
  started: { when: number; offset: number | undefined } | null = null
  stops: (number | undefined)[] = []

  start(when = 0, offset?: number) {
    if (this.started) throw new Error('InvalidStateError: started twice')
    this.started = { when, offset }
  }

  stop(when?: number) {
    if (!this.started) throw new Error('InvalidStateError: stop before start')
    this.stops.push(when)
  }
}

export class FakeOscillator extends FakeScheduled implements OscillatorLike {
  type: OscillatorType = 'sine'
  readonly frequency: FakeParam
  onended: ((event: Event) => unknown) | null = null

  constructor(clock: { currentTime: number }) {
    super('oscillator')
    this.frequency = new FakeParam(clock, 440)
  }
}

export class FakeAudioContext implements AudioContextLike {
  currentTime = 0
  readonly destination = new FakeNode('destination')
  readonly gains: FakeGain[] = []
  readonly oscillators: FakeOscillator[] = []
  resumes = 0
  /** Whether the last of resume() and suspend() asked it to run. */
  running = false
  suspends = 0

  createGain() {
    const node = new FakeGain(this)
    this.gains.push(node)
    return node
  }

  createOscillator() {
    const node = new FakeOscillator(this)
    this.oscillators.push(node)
    return node
  }

  resume() {
    this.resumes++
    this.running = true
    return Promise.resolve()
  }

  suspend() {
    this.suspends++
    this.running = false
    return Promise.resolve()
  }
}

/** Timers on a manual clock, for the context's sleep after a chime. */
export function createFakeTimers() {
  let now = 0
  let pending: { due: number; run: () => void }[] = []
  return {
    setTimeout(run: () => void, ms: number) {
      pending.push({ due: now + ms, run })
    },
    advance(ms: number) {
      now += ms
      const due = pending.filter((timer) => timer.due <= now).sort((a, b) => a.due - b.due)
      pending = pending.filter((timer) => timer.due > now)
      for (const timer of due) timer.run()
    },
    get pending() {
      return pending.length
    },
  }
}
