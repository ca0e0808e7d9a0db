import { Component, type ReactNode } from 'react'

/**
 * Keeps a card's render fault inside the card: the card area stays empty while the notch, its
 * collapsed wings and the timer behind them go on. The notch gives each card its own boundary, so
 * the next card starts clean.
 */
export class CardBoundary extends Component<{ children: ReactNode }, { failed: boolean }> {
  override state = { failed: false }

  static getDerivedStateFromError(): { failed: boolean } {
    return { failed: true }
  }

  override render(): ReactNode {
    return this.state.failed ? null : this.props.children
  }
}
