// Lint rules for every script of the project: the interface, the end-to-end tests, the benchmarks and the tools.
import js from '@eslint/js'
import reactHooks from 'eslint-plugin-react-hooks'
import globals from 'globals'
import tseslint from 'typescript-eslint'

// The engine holds the program's rules and stores; it must run without React, motion, the DOM or the views.
const engineBoundary = {
  patterns: [
    { group: ['react', 'react/*', 'react-dom', 'react-dom/*'], message: 'ui/engine never imports React.' },
    { group: ['motion', 'motion/*', 'framer-motion'], message: 'ui/engine never imports motion.' },
    { group: ['lucide-react'], message: 'ui/engine never imports icons.' },
    { group: ['**/views', '**/views/**'], message: 'ui/engine never imports ui/views.' },
  ],
}

export default tseslint.config(
  { ignores: ['**/node_modules/**', '**/dist/**', 'build/**', 'build-*/**', 'ui/testing/**/*.js'] },
  js.configs.recommended,
  {
    files: ['**/*.ts', '**/*.tsx'],
    extends: [tseslint.configs.recommended],
    rules: {
      '@typescript-eslint/no-unused-vars': ['error', { argsIgnorePattern: '^_', varsIgnorePattern: '^_' }],
    },
  },
  {
    files: ['ui/**/*.ts', 'ui/**/*.tsx', 'bench/**/*.ts', 'bench/**/*.tsx'],
    languageOptions: { globals: { ...globals.browser } },
    plugins: { 'react-hooks': reactHooks },
    rules: {
      'react-hooks/rules-of-hooks': 'error',
      'react-hooks/exhaustive-deps': 'error',
    },
  },
  {
    files: ['ui/engine/**/*.ts'],
    rules: {
      'no-restricted-imports': ['error', engineBoundary],
      'no-restricted-globals': ['error', { name: 'document', message: 'ui/engine never touches the DOM.' }],
    },
  },
  {
    files: ['**/*.mjs', '**/*.js', 'ui/vite.config.ts', '**/*.config.ts'],
    languageOptions: { globals: { ...globals.node } },
  },
  {
    files: ['e2e/**/*.mjs', 'bench/**/*.mjs'],
    // Scripts sent into the page through WebDriver run there, not in Node.
    languageOptions: { globals: { ...globals.node, ...globals.browser } },
  },
)
