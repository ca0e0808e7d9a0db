#!/usr/bin/env bash
# ESLint and Prettier over the project's scripts: the interface, the end-to-end tests, the benchmarks, the
# tools and the lint configuration. Named folders rather than "." so no build folder is read, whatever it is
# called (CMake writes files such as compiler_depend.ts into its own). With --write, Prettier rewrites them.
set -euo pipefail
cd "$(dirname "$0")/.."
sources=(ui e2e bench tools eslint.config.js)
if [[ ${1:-} == --write ]]; then
  npx prettier --write --log-level warn "${sources[@]}"
else
  npx eslint --max-warnings 0 "${sources[@]}"
  npx prettier --check --log-level warn "${sources[@]}"
fi
