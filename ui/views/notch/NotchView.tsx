import { motion } from 'motion/react'
import { useEffect, useLayoutEffect, useMemo, useRef, useState } from 'react'
import { CompanionEnvironmentContext, useCompanionEnvironment } from '../companion/environment'
import { CompletionView } from '../composer/CompletionView'
import { Composer } from '../composer/Composer'
import { SessionView } from '../composer/SessionView'
import { CardBoundary } from './CardBoundary'
import { CollapsedContent } from './CollapsedContent'
import { showContextMenu } from './contextMenu'
import type { RemainingSource } from '../composer/environment'
import { useNotchEnvironment } from './environment'
import { FirstRunHint } from './FirstRunHint'
import { NoticeCard } from './NoticeCard'
import { Announcer } from './Announcer'
import { NotchControl } from './NotchControl'
import { isCollapsed, layoutModeFor, shapeSize, type LayoutMode } from './layout'
import { collapseSpring, expandSpring, panelReveal } from '../kit/motionPresets'
import { Sheen } from './Sheen'
import { SettingsButton } from './SettingsButton'
import { Shoulders } from './Shoulders'
import { createSurfaceController, type SurfaceController } from './surfaceController'
import { useSelect } from '../kit/useSelect'

const sideShadow = '-10px 0 14px -8px rgb(0 0 0 / 0.55), 10px 0 14px -8px rgb(0 0 0 / 0.55)'

const inTextField = (target: EventTarget | null) =>
  target instanceof HTMLElement &&
  (target.tagName === 'INPUT' || target.tagName === 'TEXTAREA' || target.isContentEditable)

const isMenuKey = (event: KeyboardEvent) =>
  event.key === 'ContextMenu' || (event.key === 'F10' && event.shiftKey && !event.ctrlKey && !event.altKey)

/** The notch window's one view: the black shape, its collapsed wings and its cards. */
export function NotchView({ ticker }: { ticker: RemainingSource | null }) {
  const env = useNotchEnvironment()
  const [reducedMotion] = useState(() => env.prefersReducedMotion())
  const state = useSelect(env.surface, (s) => s.state)
  const status = useSelect(env.timer, (s) => s.status)
  const noticeShown = useSelect(env.notices, (s) => s.active !== null)
  const hasTasks = useSelect(env.tasks, (s) => s.tasks.length > 0)
  const { notchWidth, menuBarHeight } = useSelect(env.geometry, (g) => g)

  const mode = layoutModeFor({ noticeShown, state, status })
  const collapsed = isCollapsed(mode)
  const measuredHeight = useMeasuredHeight(mode)
  const size = shapeSize({
    mode,
    state,
    notchWidth,
    menuBarHeight,
    measuredHeight: measuredHeight.value,
    hasTasks,
  })

  useEffect(() => env.geometry.start(), [env])

  // At rest the host paints the wings; a new resting layout is measured afresh.
  const restingKey = collapsed && state === 'idle' ? `${mode} ${size.width}x${size.height}` : null
  useEffect(() => env.wings.setResting(restingKey), [env, restingKey])
  useEffect(() => () => env.wings.stop(), [env])

  // The host's hover zone follows the shape's size, never the countdown.
  useEffect(() => {
    env.host.setZone(size.width, size.height)
  }, [env, size.width, size.height])

  // The composer opened where no click gave the window the keyboard (the pointer over the notch during a
  // break, the status item's Start Focus): its field would show a caret and take no key.
  useEffect(() => {
    if (mode === 'expanded-prepare' && !document.hasFocus()) env.host.takeFocus()
  }, [env, mode])

  const controller = useController()
  // Double click belongs to the collapsed shape: by the second click the first has opened the card, so what
  // counts is where the pair began, not what lies under the pointer now (a double click inside an open
  // card, in its field or on its buttons, is the card's).
  const pairBeganCollapsed = useRef(false)

  const outerCompanionEnv = useCompanionEnvironment()
  const companionEnv = useMemo(
    () => ({ ...outerCompanionEnv, surface: env.surface, timer: env.timer }),
    [outerCompanionEnv, env],
  )

  // A right click anywhere in the page: the window takes clicks only over the notch (its hover zone), and
  // WebKit has been seen to aim a press at the document itself while the shape was changing size.
  // The menu key and Shift+F10 open the same menu below the notch's band, wherever the pointer is.
  useEffect(() => {
    const deps = {
      surface: env.surface,
      timer: env.timer,
      showPopupMenu: env.host.showPopupMenu,
      getUpdateState: env.host.getUpdateState,
      chooseUpdateEntry: env.host.chooseUpdateEntry,
      openWindow: env.host.openWindow,
      quit: env.host.quit,
    }
    const open = (event: Event) => {
      event.preventDefault()
      void showContextMenu(deps)
    }
    const openFromKeys = (event: KeyboardEvent) => {
      if (!isMenuKey(event)) return
      event.preventDefault()
      const shape = document.querySelector('[data-notch-shape]')?.getBoundingClientRect()
      if (!shape) return
      const band = env.geometry.getState().menuBarHeight
      void showContextMenu(deps, {
        x: Math.round(shape.left),
        y: Math.round(shape.top),
        width: Math.round(shape.width),
        height: Math.round(Math.min(shape.height, band)),
      })
    }
    document.addEventListener('contextmenu', open)
    window.addEventListener('keydown', openFromKeys)
    return () => {
      document.removeEventListener('contextmenu', open)
      window.removeEventListener('keydown', openFromKeys)
    }
  }, [env])

  const transition = state === 'expanded' ? expandSpring : collapseSpring
  return (
    <CompanionEnvironmentContext.Provider value={companionEnv}>
      <div
        data-notch-view
        data-mode={mode}
        style={{
          position: 'fixed',
          inset: 0,
          display: 'flex',
          justifyContent: 'center',
          pointerEvents: 'none',
        }}
      >
        <motion.div
          data-notch-shape
          initial={false}
          animate={{ width: size.width, height: size.height }}
          transition={transition}
          onClick={(event) => {
            if (event.detail <= 1) pairBeganCollapsed.current = collapsed
            controller.current?.click()
          }}
          onDoubleClick={() => {
            if (pairBeganCollapsed.current) controller.current?.doubleClick()
          }}
          style={{ position: 'relative', flex: 'none', pointerEvents: 'auto' }}
        >
          <Shoulders />
          <motion.div
            data-notch-body
            initial={false}
            animate={{ borderBottomLeftRadius: size.radius, borderBottomRightRadius: size.radius }}
            transition={transition}
            style={{
              position: 'absolute',
              inset: 0,
              background: '#000',
              // A clip, not a scroller: WebKit reveals the focused task field when the window takes the
              // keyboard, and a scrollable body jumped by the card's height while it was still opening.
              overflow: 'clip',
              boxShadow: state === 'expanded' ? 'none' : sideShadow,
            }}
          >
            <Sheen shown={!collapsed} reducedMotion={reducedMotion} />
            <div
              ref={measuredHeight.ref}
              data-notch-content
              style={{
                position: 'absolute',
                top: 0,
                left: '50%',
                width: size.width,
                marginLeft: -size.width / 2,
                height: collapsed ? menuBarHeight : undefined,
              }}
            >
              {collapsed ? (
                <CollapsedContent
                  session={mode === 'collapsed-session'}
                  paused={status === 'paused'}
                  notchWidth={notchWidth}
                  menuBarHeight={menuBarHeight}
                  ticker={ticker}
                />
              ) : (
                <Card
                  key={mode}
                  mode={mode}
                  menuBarHeight={menuBarHeight}
                  reducedMotion={reducedMotion}
                  ticker={ticker}
                />
              )}
            </div>
          </motion.div>
          {collapsed && <NotchControl status={status} ticker={ticker} onKeyboardPress={env.host.takeFocus} />}
          {(mode === 'expanded-prepare' || mode === 'expanded-session') && (
            <SettingsButton menuBarHeight={menuBarHeight} onOpen={() => env.host.openWindow('settings')} />
          )}
          <FirstRunHint
            top={size.height + 8}
            present={mode === 'collapsed-idle'}
            reducedMotion={reducedMotion}
          />
        </motion.div>
        <Announcer />
      </div>
    </CompanionEnvironmentContext.Provider>
  )
}

function Card({
  mode,
  menuBarHeight,
  reducedMotion,
  ticker,
}: {
  mode: LayoutMode
  menuBarHeight: number
  reducedMotion: boolean
  ticker: RemainingSource | null
}) {
  let content = null
  if (mode === 'expanded-prepare') content = <Composer reducedMotion={reducedMotion} />
  else if (mode === 'expanded-session')
    content = <SessionView reducedMotion={reducedMotion} ticker={ticker} />
  else if (mode === 'expanded-completed') content = <CompletionView reducedMotion={reducedMotion} />
  else if (mode === 'push') content = <NoticeCard reducedMotion={reducedMotion} />
  return (
    <motion.div
      data-card={mode}
      variants={panelReveal}
      initial="hidden"
      animate="shown"
      style={{ transformOrigin: 'top center', padding: `${menuBarHeight + 16}px 24px 0` }}
    >
      <CardBoundary>{content}</CardBoundary>
    </motion.div>
  )
}

/** The card content's height, rounded up; null until measured, and again whenever the mode changes. */
function useMeasuredHeight(mode: LayoutMode) {
  const [value, setValue] = useState<number | null>(null)
  const [node, setNode] = useState<HTMLDivElement | null>(null)
  const modeRef = useRef(mode)
  if (modeRef.current !== mode) {
    modeRef.current = mode
    if (value !== null) setValue(null)
  }
  useLayoutEffect(() => {
    if (!node || isCollapsed(mode) || typeof ResizeObserver === 'undefined') return
    const observer = new ResizeObserver((entries) => {
      const box = entries[entries.length - 1]?.borderBoxSize?.[0]
      const height = box ? box.blockSize : node.getBoundingClientRect().height
      if (height > 0) setValue(Math.ceil(height))
    })
    observer.observe(node)
    return () => observer.disconnect()
  }, [node, mode])
  return { value: isCollapsed(mode) ? null : value, ref: setNode }
}

function useController() {
  const env = useNotchEnvironment()
  const ref = useRef<SurfaceController | null>(null)
  useEffect(() => {
    const controller = createSurfaceController({
      surface: env.surface,
      timer: env.timer,
      notices: env.notices,
      releaseFocus: env.host.releaseFocus,
      screenReaderRunning: () => env.assistive.getState().screenReader,
      ...env.timers,
    })
    ref.current = controller
    const onKey = (event: KeyboardEvent) =>
      controller.key({
        key: event.key,
        ctrlKey: event.ctrlKey,
        metaKey: event.metaKey,
        inTextField: inTextField(event.target),
        preventDefault: () => event.preventDefault(),
      })
    window.addEventListener('keydown', onKey)
    const offHover = env.host.onNotchHover((inside) => controller.hover(inside))
    const offBlur = env.host.onWindowBlur(() => controller.blur())
    return () => {
      window.removeEventListener('keydown', onKey)
      offHover()
      offBlur()
      controller.stop()
      ref.current = null
    }
  }, [env])
  return ref
}
