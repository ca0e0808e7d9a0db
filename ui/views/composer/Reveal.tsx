import { motion, type MotionStyle } from 'motion/react'
import type { ReactNode } from 'react'
import { itemReveal } from '../kit/motionPresets'

/** One row of a card, revealed after `delay` seconds (at once when motion is reduced). */
export function Reveal({
  delay,
  reduced,
  style,
  children,
}: {
  delay: number
  reduced: boolean
  style?: MotionStyle
  children: ReactNode
}) {
  return (
    <motion.div {...itemReveal(reduced ? 0 : delay)} style={style ?? {}}>
      {children}
    </motion.div>
  )
}
