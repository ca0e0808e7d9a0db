// One choice out of a few, as assistive technologies and the keyboard know it: a named radio group whose
// arrow keys move the choice and the focus together, reached with Tab at its chosen item only.

import { useRef, type KeyboardEvent } from 'react'

const steps: Record<string, number> = { ArrowRight: 1, ArrowDown: 1, ArrowLeft: -1, ArrowUp: -1 }

/** `selected` is the chosen item's index, or -1 when none of these is chosen (the first takes Tab then). */
export function useRadioGroup(count: number, selected: number, choose: (index: number) => void) {
  const group = useRef<HTMLDivElement>(null)
  const onKeyDown = (event: KeyboardEvent) => {
    const from = Math.max(selected, 0)
    let next: number
    if (event.key in steps) next = (from + (steps[event.key] ?? 0) + count) % count
    else if (event.key === 'Home') next = 0
    else if (event.key === 'End') next = count - 1
    else return
    event.preventDefault()
    choose(next)
    group.current?.querySelectorAll<HTMLElement>('[role="radio"]')[next]?.focus()
  }
  return {
    group: { ref: group, role: 'radiogroup', onKeyDown },
    item: (index: number) => ({
      role: 'radio',
      'aria-checked': index === selected,
      tabIndex: index === Math.max(selected, 0) ? 0 : -1,
    }),
  }
}
