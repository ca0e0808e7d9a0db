// A wood fire: the soft roar of the flames licking, a faint hiss of escaping gas, bursts of sharp
// crackles and, now and then, the deeper pop of a knot giving way.
import {
  SAMPLE_RATE,
  addWrapped,
  brownNoise,
  map,
  mix,
  multiply,
  periodicDrift,
  poissonTimes,
  svf,
  whiteNoise,
} from './dsp.mjs'

// One crackle: a click of a millisecond or less that rings briefly at the pitch of the splinter.
function crackle(random) {
  const length = Math.round(random.between(0.0015, 0.006) * SAMPLE_RATE)
  const pitch = random.between(1200, 6500)
  const clickDecay = random.between(8, 30)
  const ringDecay = length / 4
  const sign = random.uniform() < 0.5 ? -1 : 1
  const event = new Float32Array(length)
  for (let j = 0; j < length; j++) {
    const click = j < 3 * clickDecay ? random.gauss() * Math.exp(-j / clickDecay) : 0
    const ring = 0.5 * sign * Math.exp(-j / ringDecay) * Math.sin((2 * Math.PI * pitch * j) / SAMPLE_RATE)
    event[j] = click + ring
  }
  return event
}

// A pop: a sharper onset with a low, woody ring and a short breath of noise after it.
function pop(random) {
  const length = Math.round(random.between(0.04, 0.09) * SAMPLE_RATE)
  const pitch = random.between(260, 700)
  const ringDecay = random.between(0.008, 0.02) * SAMPLE_RATE
  const event = new Float32Array(length)
  for (let j = 0; j < length; j++) {
    const onset = j < 60 ? random.gauss() * Math.exp(-j / 15) : 0
    const ring = Math.exp(-j / ringDecay) * Math.sin((2 * Math.PI * pitch * j) / SAMPLE_RATE)
    const breath = 0.25 * random.gauss() * Math.exp(-j / (length / 3))
    event[j] = onset + 0.8 * ring + breath
  }
  return event
}

export function fire(length, random) {
  // Flames flicker several times a second on a slower breathing of the fire.
  const breathing = periodicDrift(length, random, { lowCycles: 2, highCycles: 12 })
  const flicker = periodicDrift(length, random, { lowCycles: 20, highCycles: 120, tilt: 0.5 })
  const heat = map(breathing, (b, i) => 0.55 * b + 0.45 * flicker[i])

  const roar = svf(brownNoise(length, random), { cutoff: map(heat, (h) => 180 + 420 * h), q: 0.8 })
  const hiss = svf(svf(whiteNoise(length, random), { cutoff: 3500, mode: 'high' }), { cutoff: 9000 })

  // Crackles come in bursts: a burst every second or so, each a handful of crackles close together.
  const crackles = new Float32Array(length)
  for (const burst of poissonTimes(length, 1.6, random)) {
    const count = 1 + Math.floor(random.between(0, 9))
    let at = burst
    for (let c = 0; c < count; c++) {
      addWrapped(crackles, crackle(random), at, 0.08 * Math.exp(random.between(0, 2.6)))
      at += random.wait(0.025 * SAMPLE_RATE)
    }
  }
  // And some lone crackles between the bursts.
  for (const at of poissonTimes(length, 6, random)) {
    addWrapped(crackles, crackle(random), at, 0.05 * Math.exp(random.between(0, 2)))
  }

  const pops = new Float32Array(length)
  for (const at of poissonTimes(length, 0.35, random)) {
    addWrapped(pops, pop(random), at, random.between(0.35, 0.8))
  }

  return mix(
    length,
    [
      multiply(
        roar,
        map(heat, (h) => 0.5 + 0.8 * h),
      ),
      1,
    ],
    [
      multiply(
        hiss,
        map(heat, (h) => 0.2 + 0.5 * h),
      ),
      0.1,
    ],
    [crackles, 1],
    [pops, 1],
  )
}
