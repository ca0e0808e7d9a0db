// How a loop sounds where it wraps: the jump between the last looped sample and the first one,
// against the ordinary sample-to-sample steps of the same recording, and how far what the loop
// plays after the wrap strays from what the recording itself continues with.
import { SAMPLE_RATE } from './dsp.mjs'

function percentile(values, fraction) {
  const sorted = Float32Array.from(values).sort()
  return sorted[Math.min(sorted.length - 1, Math.floor(fraction * sorted.length))]
}

// Waveforms are compared below about 1.5 kHz (a triangular average over 31 samples): above that a
// lossy codec keeps only the spectrum of noise, not its waveform, on either side of the wrap.
const HALF = 16
const SMOOTHING = 2 * HALF - 1
function smoothed(samples, at) {
  let sum = 0
  for (let k = 0; k < SMOOTHING; k++) sum += (HALF - Math.abs(k - HALF + 1)) * samples[at + k]
  return sum / (HALF * HALF)
}

function errorDb(a, aStart, b, bStart, count) {
  let error = 0
  let level = 0
  for (let j = 0; j < count; j++) {
    const expected = smoothed(b, bStart + j)
    error += (smoothed(a, aStart + j) - expected) ** 2
    level += expected ** 2
  }
  return 10 * Math.log10(error / level || 1e-30)
}

/**
 * `samples` is a whole file; the loop runs from 1 s to max(2 s, length - 1 s), as the player
 * loops it. `window` is how many samples after the wrap are compared with the natural continuation.
 * With `reference` (what was encoded), also how far the codec strays from it over the whole loop.
 */
export function measureSeam(samples, reference = null, window = 4096) {
  const loopStart = SAMPLE_RATE
  const loopEnd = Math.max(2 * SAMPLE_RATE, samples.length - SAMPLE_RATE)
  const steps = new Float32Array(loopEnd - loopStart - 1)
  for (let i = loopStart; i < loopEnd - 1; i++) steps[i - loopStart] = Math.abs(samples[i + 1] - samples[i])
  const compared = Math.min(window, samples.length - loopEnd - SMOOTHING)
  return {
    seamStep: Math.abs(samples[loopStart] - samples[loopEnd - 1]),
    medianStep: percentile(steps, 0.5),
    p999Step: percentile(steps, 0.999),
    // Very negative: the loop goes on exactly as the recording does.
    continuationDb: compared > 0 ? errorDb(samples, loopStart, samples, loopEnd, compared) : NaN,
    codecDb: reference
      ? errorDb(samples, loopStart, reference, loopStart, loopEnd - loopStart - SMOOTHING)
      : null,
  }
}
