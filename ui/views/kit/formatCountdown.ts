// Remaining time as the notch shows it: m:ss, or h:mm:ss from an hour up; partial seconds count as whole.

const two = (n: number) => String(n).padStart(2, '0')

export function formatCountdown(ms: number): string {
  const s = Math.max(0, Math.ceil(ms / 1000))
  const hours = Math.floor(s / 3600)
  const minutes = Math.floor((s % 3600) / 60)
  const seconds = s % 60
  return hours > 0 ? `${hours}:${two(minutes)}:${two(seconds)}` : `${minutes}:${two(seconds)}`
}
