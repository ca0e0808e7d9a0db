// Wind in gusts: a broad rushing noise that swells and brightens with each gust, and two narrow
// howls (air through gaps) whose pitch rises with the wind's strength.
import { brownNoise, map, mix, multiply, periodicDrift, pinkNoise, svf, whiteNoise } from './dsp.mjs'

export function wind(length, random) {
  // Gusts of a few seconds on a slower rise and fall of the weather.
  const slow = periodicDrift(length, random, { lowCycles: 1, highCycles: 6, tilt: 0.6 })
  const fast = periodicDrift(length, random, { lowCycles: 6, highCycles: 30, tilt: 0.8 })
  // Never quite still: even the lulls keep a quarter of the wind.
  const gust = map(slow, (s, i) => 0.25 + 0.75 * Math.min(1, 0.65 * s + 0.35 * fast[i]))

  // The rush: pink noise through a low-pass that opens as the gust grows.
  const rush = svf(pinkNoise(length, random), { cutoff: map(gust, (g) => 250 + 1400 * g * g), q: 0.9 })
  const rushLevel = map(gust, (g) => 0.25 + 0.9 * g)

  // The howls: resonant bands that follow the gust with their own slight wander.
  const wander = periodicDrift(length, random, { lowCycles: 4, highCycles: 30 })
  const howl = (base, spread, q, wanderGain) =>
    svf(whiteNoise(length, random), {
      cutoff: map(gust, (g, i) => base + spread * g + wanderGain * wander[i]),
      q,
      mode: 'band',
    })
  const lowHowl = multiply(
    howl(320, 420, 9, 60),
    map(gust, (g) => g ** 2.2),
  )
  const highHowl = multiply(
    howl(760, 900, 14, 140),
    map(gust, (g) => Math.max(0, g - 0.35) ** 2),
  )

  // Under it all, the low buffeting of the air.
  const buffet = multiply(
    svf(brownNoise(length, random), { cutoff: 120 }),
    map(gust, (g) => 0.4 + 0.6 * g),
  )

  return mix(length, [multiply(rush, rushLevel), 1], [lowHowl, 0.9], [highHowl, 0.6], [buffet, 1.5])
}
