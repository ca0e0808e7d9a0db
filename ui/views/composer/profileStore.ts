// Quick-launch profiles: newest first, at most six, names unique without regard to case.

import { createStore } from 'zustand/vanilla'
import { settings } from '../../engine/settings'
import { usableProfiles, type Profile } from './usableProfiles'

export type { Profile }

export const MAX_PROFILES = 6
const stored = settings.focusProfiles

export interface ProfileStoreDeps {
  getSetting(key: string): Promise<string | null>
  setSetting(key: string, value: string | null): Promise<unknown>
}

export function createProfileStore(deps: ProfileStoreDeps) {
  const store = createStore<{ profiles: Profile[] }>()(() => ({ profiles: [] }))
  const persist = (profiles: Profile[]) => {
    store.setState({ profiles })
    // The list in memory already changed; a failed write is not reported.
    deps.setSetting(stored.key, stored.write(profiles)).catch(() => {})
  }
  return {
    getState: store.getState,
    subscribe: store.subscribe,
    async load(): Promise<void> {
      const list = stored.read(await deps.getSetting(stored.key))
      if (list) store.setState({ profiles: usableProfiles(list) })
    },
    save(profile: Profile): void {
      const name = profile.name.toLowerCase()
      const others = store.getState().profiles.filter((p) => String(p.name).toLowerCase() !== name)
      persist([profile, ...others].slice(0, MAX_PROFILES))
    },
    remove(name: string): void {
      persist(store.getState().profiles.filter((p) => p.name !== name))
    },
  }
}

export type ProfileStore = ReturnType<typeof createProfileStore>
