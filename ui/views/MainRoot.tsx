import { useSessionTicker } from './timer/useSessionTicker'

/** The notch window. Nothing is drawn yet; the ticker runs so a session ends on time. */
export function MainRoot() {
  useSessionTicker()
  return null
}
