// Steady rain: a hiss of countless distant drops, a dense patter of nearer ones, and now and then a
// drop landing in a puddle with the rising "plink" of its air bubble.
import {
  SAMPLE_RATE,
  addWrapped,
  mix,
  multiply,
  periodicDrift,
  pinkNoise,
  poissonTimes,
  svf,
  whiteNoise,
} from './dsp.mjs'

// A drop hitting a hard surface: a tiny noise burst ringing briefly at a random pitch.
function patter(random) {
  const length = Math.round(random.between(0.002, 0.007) * SAMPLE_RATE)
  const pitch = random.between(1800, 7000)
  const decay = length / 4
  const event = new Float32Array(length)
  for (let j = 0; j < length; j++) {
    const fade = Math.exp(-j / decay)
    event[j] = fade * (0.6 * random.gauss() + Math.sin((2 * Math.PI * pitch * j) / SAMPLE_RATE))
  }
  return event
}

// A drop into water: the bubble it traps rings as a sine whose pitch rises while it fades.
function plink(random) {
  const length = Math.round(random.between(0.02, 0.045) * SAMPLE_RATE)
  const start = random.between(900, 2600)
  const rise = random.between(1.3, 2.2)
  const decay = length / 5
  const event = new Float32Array(length)
  let phase = 0
  for (let j = 0; j < length; j++) {
    const progress = j / length
    phase += (2 * Math.PI * start * (1 + (rise - 1) * progress)) / SAMPLE_RATE
    const attack = Math.min(1, j / 40)
    event[j] = attack * Math.exp(-j / decay) * Math.sin(phase)
  }
  return event
}

export function rain(length, random) {
  // The distant wash: pink noise kept between a low rumble and the top of the hearing range.
  const wash = svf(svf(pinkNoise(length, random), { cutoff: 300, mode: 'high' }), {
    cutoff: 9000,
    mode: 'low',
  })
  const swell = periodicDrift(length, random, { lowCycles: 2, highCycles: 24 })
  const washLevel = swell.map((s) => 0.8 + 0.35 * s)

  const drops = new Float32Array(length)
  for (const at of poissonTimes(length, 260, random)) {
    // Mostly quiet drops with a few close ones: loudness spread over a factor of about 30.
    addWrapped(
      drops,
      patter(random),
      at,
      0.04 * Math.exp(random.between(0, 3.4)) * (0.7 + 0.6 * swell[Math.floor(at)]),
    )
  }
  const patterBand = svf(drops, { cutoff: 900, mode: 'high' })

  const plinks = new Float32Array(length)
  for (const at of poissonTimes(length, 5, random)) {
    addWrapped(plinks, plink(random), at, random.between(0.15, 0.55))
  }

  // The weight of the water: a faint, low rumble under everything.
  const rumble = svf(whiteNoise(length, random), { cutoff: 180, mode: 'low' })

  return mix(length, [multiply(wash, washLevel), 1], [patterBand, 1], [plinks, 1], [rumble, 0.25])
}
