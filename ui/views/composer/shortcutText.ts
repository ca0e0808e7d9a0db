// Shortcuts written the way the platform writes them: Command glyphs on a Mac, "Ctrl+…" elsewhere, where
// Ctrl stands in for the Command key.

/** The add-to-tasks shortcut (Command+Return or Ctrl+Enter) as the platform shows it. */
export const addTaskShortcut = (platform = navigator.platform) =>
  platform.startsWith('Mac') ? '⌘↩' : 'Ctrl+Enter'
