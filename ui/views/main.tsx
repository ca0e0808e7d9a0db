import './windows/beforeReact'
import { StrictMode } from 'react'
import { createRoot } from 'react-dom/client'
import { createShellTransport, type ShellWindow } from '../engine/transport'
import '../assets/style.css'
import { composeWindow, WindowRoot } from './WindowRoot'
import { exposeToDriver } from './windows/page'

// The page's one transport, first of all: the host holds this window's events until it announces itself.
const transport = createShellTransport(window as unknown as ShellWindow)
const composed = composeWindow(window.location.search, { transport, win: window, now: Date.now })
exposeToDriver(window, '__ombrelBridge', composed.driverBridge())

const container = document.getElementById('root')
if (container) {
  createRoot(container).render(
    <StrictMode>
      <WindowRoot window={composed} />
    </StrictMode>,
  )
}
