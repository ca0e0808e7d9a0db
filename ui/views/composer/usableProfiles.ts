// The stored profiles the composer can show and apply. A list damaged by hand or by another build
// may hold anything; an element that is not a whole profile is left out rather than let it break
// the card. Nothing is written back: the stored text changes only when the user saves or removes.

import { z } from 'zod'
import { isSessionMinutes } from '../../engine/sessionMinutes'

const profileSchema = z.object({
  name: z.string(),
  task: z.string(),
  minutes: z.number().refine(isSessionMinutes),
  sound: z.string(),
})

/** A quick-launch profile: a named task, its minutes and its sound. */
export type Profile = z.infer<typeof profileSchema>

export function usableProfiles(list: readonly unknown[]): Profile[] {
  return list.flatMap((element) => {
    const parsed = profileSchema.safeParse(element)
    return parsed.success ? [parsed.data] : []
  })
}
