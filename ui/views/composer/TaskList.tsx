import { Check, X } from 'lucide-react'
import { AnimatePresence, motion } from 'motion/react'
import type { Task } from '../../engine/database/db'
import { useComposerEnvironment } from './environment'
import { contentSpring } from '../kit/motionPresets'
import { secondaryAt, whiteAt } from '../kit/tokens'
import { useSelect } from '../kit/useSelect'

export interface TaskListProps {
  onPick?: (title: string, estimatedMinutes: number | null) => void
  compact?: boolean
}

/** Today's tasks: tick, pick and delete. */
export function TaskList({ onPick, compact = false }: TaskListProps) {
  const env = useComposerEnvironment()
  const tasks = useSelect(env.tasks, (s) => s.tasks)
  if (tasks.length === 0) return null
  return (
    <div
      role="list"
      className="no-scrollbar"
      style={{ width: '100%', maxHeight: compact ? 96 : 144, overflowY: 'auto' }}
    >
      {/* Rows there when the list appears are drawn at once; later ones fade in and out. */}
      <AnimatePresence initial={false}>
        {tasks.map((task) => (
          <TaskRow key={task.id} task={task} onPick={onPick} />
        ))}
      </AnimatePresence>
    </div>
  )
}

function TaskRow({ task, onPick }: { task: Task; onPick: TaskListProps['onPick'] }) {
  const env = useComposerEnvironment()
  return (
    <motion.div
      role="listitem"
      layout
      initial={{ opacity: 0 }}
      animate={{ opacity: 1 }}
      exit={{ opacity: 0 }}
      transition={contentSpring}
      className="row-hover reveal-on-hover"
      style={{ display: 'flex', alignItems: 'center', gap: 10, padding: '4px 8px', borderRadius: 6 }}
    >
      <CheckBox done={task.completed} onToggle={() => void env.tasks.toggle(task.id)} />
      <span
        onClick={onPick ? () => onPick(task.title, task.estimatedMinutes) : undefined}
        style={{
          flex: '1 1 0',
          minWidth: 0,
          overflow: 'hidden',
          textOverflow: 'ellipsis',
          whiteSpace: 'nowrap',
          textAlign: 'left',
          fontSize: 12,
          color: task.completed ? 'var(--color-secondary)' : 'var(--color-primary)',
          textDecoration: task.completed ? 'line-through' : undefined,
          opacity: task.completed ? 0.5 : 1,
        }}
      >
        {task.title}
      </span>
      {task.estimatedMinutes !== null && (
        <span
          style={{
            fontSize: 10,
            fontWeight: 500,
            fontVariantNumeric: 'tabular-nums',
            color: secondaryAt(70),
          }}
        >
          {task.estimatedMinutes}m
        </span>
      )}
      <button
        type="button"
        aria-label="Delete task"
        className="reveal-target"
        onClick={(event) => {
          event.stopPropagation()
          void env.tasks.remove(task.id)
        }}
        style={{ display: 'flex', color: 'var(--color-secondary)', transition: 'opacity 150ms' }}
      >
        <X size={13} />
      </button>
    </motion.div>
  )
}

function CheckBox({ done, onToggle }: { done: boolean; onToggle: () => void }) {
  return (
    <motion.button
      type="button"
      aria-label={done ? 'Mark incomplete' : 'Mark complete'}
      whileTap={{ scale: 0.9 }}
      onClick={(event) => {
        event.stopPropagation()
        onToggle()
      }}
      style={{
        position: 'relative',
        flex: 'none',
        width: 16,
        height: 16,
        borderRadius: 3,
        boxSizing: 'border-box',
        border: `1px solid ${done ? 'transparent' : whiteAt(25)}`,
        background: done ? '#fff' : 'transparent',
        display: 'flex',
        alignItems: 'center',
        justifyContent: 'center',
        color: '#000',
      }}
    >
      {done && <Check size={11} strokeWidth={3} />}
      {done && (
        <motion.span
          aria-hidden="true"
          initial={{ scale: 1, opacity: 0.5 }}
          animate={{ scale: 2, opacity: 0 }}
          transition={{ duration: 0.5, ease: 'easeOut' }}
          style={{
            position: 'absolute',
            inset: -1,
            borderRadius: 3,
            boxShadow: `0 0 0 1px ${whiteAt(70)}`,
            pointerEvents: 'none',
          }}
        />
      )}
    </motion.button>
  )
}
