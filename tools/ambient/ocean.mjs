// Waves on a beach: each wave swells with a darkening roar, breaks bright, then washes back up the
// sand as a fading fizz, over a constant low surge of the sea.
import {
  SAMPLE_RATE,
  brownNoise,
  map,
  mix,
  multiply,
  periodicDrift,
  pinkNoise,
  svf,
  whiteNoise,
} from './dsp.mjs'

const smoothstep = (x) => (x <= 0 ? 0 : x >= 1 ? 1 : x * x * (3 - 2 * x))

// Wave lengths in seconds that fill the period exactly, so the last wave leads into the first.
function waveLengths(seconds, random) {
  const count = Math.round(seconds / 9.5)
  const raw = Array.from({ length: count }, () => random.between(7.5, 11.5))
  const total = raw.reduce((a, b) => a + b, 0)
  return raw.map((d) => (d * seconds) / total)
}

/** Two envelopes over the period: the body of each wave (swell and break) and its retreating wash. */
function waveEnvelopes(length, random) {
  const body = new Float32Array(length)
  const wash = new Float32Array(length)
  let start = random.between(0, 3) * SAMPLE_RATE
  for (const seconds of waveLengths(length / SAMPLE_RATE, random)) {
    const span = seconds * SAMPLE_RATE
    const peak = random.between(0.55, 1)
    const breakAt = random.between(0.38, 0.5) * span
    const fall = random.between(0.22, 0.32) * span
    // Each wave is written over two of its own lengths, wrapping past the end of the period,
    // so its tail overlaps the next wave.
    for (let j = 0; j < 2 * span; j++) {
      const index = Math.floor(start + j) % length
      const rising = peak * smoothstep(j / breakAt) ** 1.6
      const after = j - breakAt
      const level = after < 0 ? rising : peak * Math.exp(-after / fall)
      body[index] += level
      const foam = after < 0 ? 0 : peak * smoothstep(after / (0.08 * span)) * Math.exp(-after / (1.3 * fall))
      wash[index] += foam
    }
    start += span
  }
  return { body, wash }
}

export function ocean(length, random) {
  const { body, wash } = waveEnvelopes(length, random)
  const drift = periodicDrift(length, random, { lowCycles: 3, highCycles: 40 })
  // Foam is uneven: bubbles burst in clusters several times a second.
  const seconds = length / SAMPLE_RATE
  const bubbling = periodicDrift(length, random, {
    lowCycles: Math.round(seconds * 2),
    highCycles: Math.round(seconds * 12),
    tilt: 0,
  })

  // The breaking water: noise whose brightness follows the wave, dark when low, open when it breaks.
  const cutoff = map(body, (b, i) => 300 + 5200 * Math.min(1, b) ** 1.6 + 300 * drift[i])
  const roar = svf(pinkNoise(length, random), { cutoff, q: 0.6, mode: 'low' })
  const roarLevel = map(body, (b) => 0.15 + 0.9 * Math.min(1.2, b))

  // The foam sliding back: a sandy hiss that follows each break and bubbles as it fades.
  const fizz = svf(svf(whiteNoise(length, random), { cutoff: 900, mode: 'high' }), {
    cutoff: 9000,
    mode: 'low',
  })
  const fizzLevel = map(wash, (w, i) => w * (0.55 + 0.45 * bubbling[i]))

  // The sea beyond the beach: a constant low surge and the murmur of waves further out.
  const surge = svf(brownNoise(length, random), { cutoff: 260, mode: 'low' })
  const distant = svf(pinkNoise(length, random), { cutoff: 1100, mode: 'low' })
  const farLevel = map(drift, (d) => 0.7 + 0.5 * d)

  return mix(
    length,
    [multiply(roar, roarLevel), 1],
    [multiply(fizz, fizzLevel), 0.3],
    [multiply(surge, farLevel), 1.2],
    [multiply(distant, farLevel), 0.35],
  )
}
