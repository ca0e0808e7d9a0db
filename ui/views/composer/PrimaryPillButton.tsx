import { motion } from 'motion/react'
import type { MouseEvent, ReactNode } from 'react'

/** The card's main action: a white, softly glowing pill. */
export function PrimaryPillButton({
  paddingX,
  height = 44,
  onClick,
  children,
}: {
  paddingX: number
  height?: number
  onClick: (event: MouseEvent) => void
  children: ReactNode
}) {
  return (
    <motion.button
      type="button"
      whileHover={{ scale: 1.02 }}
      whileTap={{ scale: 0.98 }}
      onClick={onClick}
      style={{
        height,
        padding: `0 ${paddingX}px`,
        borderRadius: 999,
        fontSize: 14,
        fontWeight: 600,
        background: '#fff',
        color: '#000',
        boxShadow: '0 0 28px rgb(255 255 255 / 0.14)',
      }}
    >
      {children}
    </motion.button>
  )
}
