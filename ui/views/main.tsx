import { StrictMode } from 'react'
import { createRoot } from 'react-dom/client'
import { connectShell } from '../engine/bridge'
import '../assets/style.css'
import { WindowRoot } from './WindowRoot'

// Announce the page to the host first: it holds this window's events until then.
connectShell()

const container = document.getElementById('root')
if (container) {
  createRoot(container).render(
    <StrictMode>
      <WindowRoot search={window.location.search} />
    </StrictMode>,
  )
}
