import { useSessionTicker } from './timer/useSessionTicker'

/** The notch window: the ticker runs so a session ends on time; the surface is drawn inside. */
export function MainRoot() {
  useSessionTicker()
  return <div className="main-root" data-window="main" />
}
