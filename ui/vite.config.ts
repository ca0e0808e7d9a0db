import react from '@vitejs/plugin-react'
import { defineConfig } from 'vitest/config'

export default defineConfig({
  plugins: [react()],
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
