/** The composer's greeting for the local hour it appears at. */
export function greetingFor(hour: number): string {
  if (hour >= 22 || hour < 5) return "Let's finish the day well."
  if (hour < 12) return 'Good morning.'
  if (hour < 18) return 'Welcome back.'
  return 'One last session?'
}
