import { AudioLines, CloudRain, Flame, VolumeX, Waves, Wind, type LucideIcon } from 'lucide-react'
import type { SoundChoice } from '../sound/soundChoices'

export const soundIcons: Readonly<Record<SoundChoice, LucideIcon>> = {
  none: VolumeX,
  rain: CloudRain,
  ocean: Waves,
  wind: Wind,
  fire: Flame,
  noise: AudioLines,
}
