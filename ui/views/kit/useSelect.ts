import { useSyncExternalStore } from 'react'

interface Source<T> {
  getState(): T
  subscribe(listener: () => void): () => void
}

/** A value derived from a store; the caller re-renders only when the derived value changes. */
export function useSelect<T, V>(source: Source<T>, select: (state: T) => V): V {
  return useSyncExternalStore(source.subscribe, () => select(source.getState()))
}
