import react from '@vitejs/plugin-react'
import type { Plugin } from 'vite'
import { defineConfig } from 'vitest/config'

// WebKit keeps a script's text as Latin-1 when every character fits and as UTF-16 otherwise: a handful of
// typographic characters would double the memory held for the whole bundle. They are written as escapes,
// which mean the same in the strings and templates they sit in.
function asciiScripts(): Plugin {
  const nonAscii = /[\u0080-\uffff]/g
  return {
    name: 'ascii-scripts',
    // After minifying, which writes escapes back as the characters.
    generateBundle(_, bundle) {
      for (const file of Object.values(bundle)) {
        if (file.type !== 'chunk') continue
        file.code = file.code.replace(nonAscii, (c) => `\\u${c.charCodeAt(0).toString(16).padStart(4, '0')}`)
      }
    },
  }
}

export default defineConfig({
  plugins: [react(), asciiScripts()],
  // The host serves the built page from the root of its own scheme, so assets use absolute paths.
  base: '/',
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    // The CSP forbids inline scripts; keep every script an external module.
    modulePreload: { polyfill: false },
    // Fonts inlined as data: URLs would be blocked by the CSP (default-src 'self').
    assetsInlineLimit: 0,
  },
  test: {
    projects: [
      // The engine has no DOM: its tests run without one, so a DOM reached from it fails here.
      { extends: true, test: { name: 'engine', environment: 'node', include: ['engine/**/*.test.ts'] } },
      {
        extends: true,
        test: {
          name: 'views',
          environment: 'happy-dom',
          include: ['views/**/*.test.{ts,tsx}'],
          setupFiles: ['testing/setup.ts'],
        },
      },
    ],
  },
})
