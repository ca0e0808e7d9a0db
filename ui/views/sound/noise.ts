// The generated ambient: white noise through a leaky integrator, a soft low rumble close to
// brown noise, made afresh for every start.

import type { AudioContextLike, BufferLike } from './audioGraph'

export const NOISE_SECONDS = 4

export function fillLeakyNoise(data: Float32Array, random: () => number): void {
  let running = 0
  for (let i = 0; i < data.length; i++) {
    const white = random() * 2 - 1
    running = (running + 0.02 * white) / 1.02
    data[i] = running * 3.5
  }
}

export function createNoiseBuffer(context: AudioContextLike, random: () => number): BufferLike {
  const rate = context.sampleRate
  const buffer = context.createBuffer(1, NOISE_SECONDS * rate, rate)
  fillLeakyNoise(buffer.getChannelData(0), random)
  return buffer
}
