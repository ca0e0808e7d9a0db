// Tests assert behaviour, not motion: finish every animation at once. Otherwise animations that
// are still running when a test unmounts are cancelled through the test DOM, whose cancellation
// rejects promises nobody awaits.
import { MotionGlobalConfig } from 'motion/react'

MotionGlobalConfig.skipAnimations = true
