// Building blocks for periodic sound: everything here produces a signal whose end runs straight
// into its beginning, so a loop cut at the period has no seam.

export const SAMPLE_RATE = 44100
// Slow modulations are computed at this rate and interpolated per sample.
const CONTROL_RATE = 100

/** Seeded uniform generator in [0, 1) (mulberry32): the same seed gives the same recording. */
export function randomSource(seed) {
  let state = seed >>> 0
  const uniform = () => {
    state = (state + 0x6d2b79f5) >>> 0
    let t = state
    t = Math.imul(t ^ (t >>> 15), t | 1)
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61)
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296
  }
  return {
    uniform,
    between: (low, high) => low + (high - low) * uniform(),
    /** Standard normal draw (Box-Muller). */
    gauss: () => Math.sqrt(-2 * Math.log(1 - uniform())) * Math.cos(2 * Math.PI * uniform()),
    /** Exponentially distributed wait with the given mean. */
    wait: (mean) => -mean * Math.log(1 - uniform()),
  }
}

export function whiteNoise(length, random) {
  const out = new Float32Array(length)
  for (let i = 0; i < length; i++) out[i] = random.gauss()
  return out
}

/**
 * A smooth random curve with exactly whole cycles over the period, scaled to 0…1: the sum of
 * sinusoids at k / period for k in [lowCycles, highCycles], amplitudes falling as 1 / k^tilt.
 */
export function periodicDrift(length, random, { lowCycles = 1, highCycles = 20, tilt = 1 } = {}) {
  const points = Math.round((length / SAMPLE_RATE) * CONTROL_RATE)
  const control = new Float64Array(points)
  for (let k = lowCycles; k <= highCycles; k++) {
    const amplitude = random.between(0.5, 1) / Math.pow(k, tilt)
    const phase = random.between(0, 2 * Math.PI)
    for (let j = 0; j < points; j++) {
      control[j] += amplitude * Math.sin((2 * Math.PI * k * j) / points + phase)
    }
  }
  let low = Infinity
  let high = -Infinity
  for (const v of control) {
    low = Math.min(low, v)
    high = Math.max(high, v)
  }
  for (let j = 0; j < points; j++) control[j] = (control[j] - low) / (high - low)
  return resampleCircular(control, length)
}

/** Linear interpolation of a circular control curve up to `length` samples. */
export function resampleCircular(control, length) {
  const out = new Float32Array(length)
  const step = control.length / length
  for (let i = 0; i < length; i++) {
    const position = i * step
    const j = Math.floor(position)
    const fraction = position - j
    out[i] = control[j % control.length] * (1 - fraction) + control[(j + 1) % control.length] * fraction
  }
  return out
}

/**
 * Runs a stateful per-sample process over a periodic input twice and keeps the second pass: the
 * state entering the second pass is the one the period ends with, so the output wraps smoothly.
 * Exact as long as the process forgets its past well within one period (any stable filter here).
 */
export function circular(length, makeStep) {
  const step = makeStep()
  for (let i = 0; i < length; i++) step(i)
  const out = new Float32Array(length)
  let peak = 0
  for (let i = 0; i < length; i++) {
    out[i] = step(i)
    peak = Math.max(peak, Math.abs(out[i]))
  }
  // A third lap must start exactly like the second did, or the period would not wrap cleanly.
  for (let i = 0; i < 256; i++) {
    if (Math.abs(step(i) - out[i]) > 1e-4 * peak)
      throw new Error('a filter has not settled within one period')
  }
  return out
}

const valueAt = (source, i) => (typeof source === 'number' ? source : source[i])

/**
 * State-variable filter (topology-preserving transform, stable under fast modulation) run
 * circularly. `cutoff` (Hz) and `q` are numbers or per-sample arrays; mode low, band or high.
 */
export function svf(input, { cutoff, q = 0.707, mode = 'low' }) {
  return circular(input.length, () => {
    let ic1 = 0
    let ic2 = 0
    return (i) => {
      const g = Math.tan((Math.PI * Math.min(valueAt(cutoff, i), 0.45 * SAMPLE_RATE)) / SAMPLE_RATE)
      const k = 1 / valueAt(q, i)
      const a1 = 1 / (1 + g * (g + k))
      const a2 = g * a1
      const a3 = g * a2
      const v0 = input[i]
      const v3 = v0 - ic2
      const v1 = a1 * ic1 + a2 * v3
      const v2 = ic2 + a2 * ic1 + a3 * v3
      ic1 = 2 * v1 - ic1
      ic2 = 2 * v2 - ic2
      if (mode === 'low') return v2
      if (mode === 'band') return v1
      return v0 - k * v1 - v2
    }
  })
}

/** Pink-ish noise: white noise through a fixed bank of one-pole filters (Kellet's economy set). */
export function pinkNoise(length, random) {
  const white = whiteNoise(length, random)
  return circular(length, () => {
    let b0 = 0
    let b1 = 0
    let b2 = 0
    return (i) => {
      const w = white[i]
      b0 = 0.99765 * b0 + w * 0.099046
      b1 = 0.963 * b1 + w * 0.2965164
      b2 = 0.57 * b2 + w * 1.0526913
      return (b0 + b1 + b2 + w * 0.1848) * 0.2
    }
  })
}

/** Brown noise: white noise through a leaky integrator, with its DC removed. */
export function brownNoise(length, random) {
  const white = whiteNoise(length, random)
  const raw = circular(length, () => {
    let r = 0
    return (i) => (r = 0.995 * r + 0.05 * white[i])
  })
  return svf(raw, { cutoff: 20, mode: 'high' })
}

/** Adds `event` (a short array) into `target` at `at`, wrapping past the end of the period. */
export function addWrapped(target, event, at, gain = 1) {
  const length = target.length
  let index = ((Math.round(at) % length) + length) % length
  for (let j = 0; j < event.length; j++) {
    target[index] += gain * event[j]
    if (++index === length) index = 0
  }
}

/** Event start times (in samples) of a Poisson process over one period. */
export function poissonTimes(length, perSecond, random) {
  const times = []
  const mean = SAMPLE_RATE / perSecond
  for (let t = random.wait(mean); t < length; t += random.wait(mean)) times.push(t)
  return times
}

export function mix(length, ...layers) {
  const out = new Float32Array(length)
  for (const [signal, gain] of layers) {
    for (let i = 0; i < length; i++) out[i] += gain * valueAt(signal, i)
  }
  return out
}

export function multiply(signal, envelope) {
  const out = new Float32Array(signal.length)
  for (let i = 0; i < signal.length; i++) out[i] = signal[i] * valueAt(envelope, i)
  return out
}

export function map(signal, fn) {
  const out = new Float32Array(signal.length)
  for (let i = 0; i < signal.length; i++) out[i] = fn(signal[i], i)
  return out
}

export function rms(signal) {
  let sum = 0
  for (const v of signal) sum += v * v
  return Math.sqrt(sum / signal.length)
}

/**
 * Brings the recording to a common loudness, then rounds off the rare peaks, leaving room for the
 * encoder's overshoot.
 * Both steps work sample by sample, so the period stays seamless.
 */
export function normalise(signal, targetRms = 0.12, knee = 0.5, ceiling = 0.85) {
  const gain = targetRms / rms(signal)
  const span = ceiling - knee
  return map(signal, (v) => {
    const x = v * gain
    const magnitude = Math.abs(x)
    if (magnitude <= knee) return x
    return Math.sign(x) * (knee + span * Math.tanh((magnitude - knee) / span))
  })
}
