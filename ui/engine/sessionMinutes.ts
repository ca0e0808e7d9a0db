// How long a focus session can be: whole minutes from 1 to 600. The composer's custom field and
// every stored duration are held to this one rule.

export const MAX_SESSION_MINUTES = 600

export const isSessionMinutes = (n: number): boolean =>
  Number.isInteger(n) && n >= 1 && n <= MAX_SESSION_MINUTES
