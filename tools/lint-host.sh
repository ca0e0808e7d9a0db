#!/usr/bin/env bash
# Lints the host: every tracked C++ file must be formatted as .clang-format says, and pass the
# .clang-tidy checks against the build's compile commands.
# Usage: tools/lint-host.sh BUILD_DIR [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?build folder with compile_commands.json}
jobs=${2:-2}

mapfile -t sources < <(git ls-files 'host/*.cpp' 'host/*.hpp')
clang-format --dry-run --Werror "${sources[@]}"

# Headers are checked through the files that include them.
mapfile -t units < <(printf '%s\n' "${sources[@]}" | grep '\.cpp$')
run-clang-tidy -quiet -p "$build" -j "$jobs" "${units[@]/#/$PWD/}" >"$build/clang-tidy.log" 2>&1 || {
  grep -E 'warning:|error:' -A3 "$build/clang-tidy.log" | head -n 200 >&2
  echo "clang-tidy found problems (full log: $build/clang-tidy.log)" >&2
  exit 1
}
