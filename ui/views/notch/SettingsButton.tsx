import { Settings } from 'lucide-react'
import { motion } from 'motion/react'

/** The gear in the card's top right corner; its click stays with it. */
export function SettingsButton({ menuBarHeight, onOpen }: { menuBarHeight: number; onOpen: () => void }) {
  return (
    <motion.button
      type="button"
      aria-label="Settings"
      className="round-button"
      initial={{ opacity: 0, scale: 0.9 }}
      animate={{ opacity: 1, scale: 1 }}
      whileTap={{ scale: 0.92 }}
      onClick={(event) => {
        event.stopPropagation()
        onOpen()
      }}
      onDoubleClick={(event) => event.stopPropagation()}
      style={{
        position: 'absolute',
        top: Math.max(5, (menuBarHeight - 28) / 2),
        right: 12,
        width: 28,
        height: 28,
        borderRadius: '50%',
        display: 'flex',
        alignItems: 'center',
        justifyContent: 'center',
        zIndex: 2,
      }}
    >
      <Settings size={13} strokeWidth={1.75} />
    </motion.button>
  )
}
